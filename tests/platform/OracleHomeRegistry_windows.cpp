/*
 * Implements the registry guard around one key handle, held open from constructor to destructor.
 * The constructor saves the type and raw bytes of the value it finds, Write and Remove change the
 * value for a test, and the destructor puts the saved state back before it closes the key. A null
 * key_ means that the open failed; Write and Remove then return false and the destructor does
 * nothing.
 */
#include "OracleHomeRegistry.h"

#include <vector>

#include <windows.h>

namespace platform_test {
namespace {

const char kKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const char kValue[] = "ORACLE_HOME";

HKEY Key(void* key) { return static_cast<HKEY>(key); }

DWORD RegistryType(OracleHomeRegistryValue::Type type) {
  switch (type) {
    case OracleHomeRegistryValue::Type::kString:
      return REG_SZ;
    case OracleHomeRegistryValue::Type::kExpandString:
      return REG_EXPAND_SZ;
    case OracleHomeRegistryValue::Type::kNumber:
      return REG_DWORD;
  }
  return REG_NONE;
}

}  // namespace

OracleHomeRegistryValue::OracleHomeRegistryValue() {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  key_ = key;
  DWORD type = 0;
  DWORD size = 0;
  // A null buffer asks for the size alone. With no value there, had_value_ stays false and the
  // destructor removes what the test wrote.
  if (::RegQueryValueExA(key, kValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return;
  std::vector<BYTE> data(size);
  if (::RegQueryValueExA(key, kValue, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return;
  had_value_ = true;
  saved_type_ = type;
  // Kept by length, so that zero bytes, a terminator included, are saved too.
  saved_bytes_.assign(reinterpret_cast<const char*>(data.data()), size);
}

OracleHomeRegistryValue::~OracleHomeRegistryValue() {
  if (key_ == nullptr) return;
  if (had_value_) {
    ::RegSetValueExA(Key(key_), kValue, 0, saved_type_,
                     reinterpret_cast<const BYTE*>(saved_bytes_.data()),
                     static_cast<DWORD>(saved_bytes_.size()));
  } else {
    Remove();
  }
  ::RegCloseKey(Key(key_));
}

bool OracleHomeRegistryValue::Write(Type type, const std::string& bytes) {
  if (key_ == nullptr) return false;
  // For kNumber, `bytes` is the raw DWORD, not its digits.
  return ::RegSetValueExA(Key(key_), kValue, 0, RegistryType(type),
                          reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool OracleHomeRegistryValue::Remove() {
  if (key_ == nullptr) return false;
  LONG rc = ::RegDeleteValueA(Key(key_), kValue);
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform_test
