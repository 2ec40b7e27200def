#include "platform/environment.h"

#include <cstdlib>
#include <vector>

#include <windows.h>

namespace platform {
namespace {

const char kOracleHomeKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const char kOracleHomeValue[] = "ORACLE_HOME";
// The registry value is read into a buffer of this size, terminator included.
const DWORD kOracleHomeMaxBytes = 256;

bool IsValidName(const std::string& name) {
  return !name.empty() && name.find('=') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Keeps the C runtime's copy of the environment (getenv) in step with the
// process environment.  "NAME=" removes the runtime's entry.
bool PutRuntimeVariable(const std::string& name, const std::string& value) {
  std::string entry = name + "=" + value;
  return ::_putenv(entry.c_str()) == 0;
}

// Expands %NAME% references of a REG_EXPAND_SZ value.
bool ExpandReferences(const std::string& text, std::string* expanded) {
  DWORD need = ::ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  for (int attempt = 0; attempt < 4 && need != 0; ++attempt) {
    std::vector<char> buffer(need);
    DWORD got = ::ExpandEnvironmentStringsA(text.c_str(), buffer.data(), need);
    if (got == 0) return false;
    if (got <= need) {
      *expanded = buffer.data();
      return true;
    }
    need = got;  // The environment changed in between: try again.
  }
  return false;
}

}  // namespace

bool ReadEnvironmentVariable(const std::string& name, std::string* value) {
  if (!IsValidName(name)) return false;
  std::vector<char> buffer(256);
  for (int attempt = 0; attempt < 4; ++attempt) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD length = ::GetEnvironmentVariableA(name.c_str(), buffer.data(),
                                             static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      // 0 is both "missing" and "empty"; only the error code tells them apart.
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
      if (value != nullptr) value->clear();
      return true;
    }
    if (length < buffer.size()) {
      if (value != nullptr) value->assign(buffer.data(), length);
      return true;
    }
    buffer.resize(length);  // Too small: length counts the terminator.
  }
  return false;
}

bool WriteEnvironmentVariable(const std::string& name, const std::string& value) {
  if (!IsValidName(name) || value.find('\0') != std::string::npos) return false;
  // The runtime writes through to the process environment, except that it
  // removes a variable given an empty value; the second call restores that.
  bool runtime_ok = PutRuntimeVariable(name, value);
  bool process_ok = ::SetEnvironmentVariableA(name.c_str(), value.c_str()) != 0;
  return runtime_ok && process_ok;
}

bool RemoveEnvironmentVariable(const std::string& name) {
  if (!IsValidName(name)) return false;
  PutRuntimeVariable(name, std::string());
  if (::SetEnvironmentVariableA(name.c_str(), nullptr) != 0) return true;
  return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND;  // Already absent.
}

OracleHomeLookup ReadOracleHome(std::string* value) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kOracleHomeKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return OracleHomeLookup::kNoSettingsStore;
  }
  char buffer[kOracleHomeMaxBytes + 1];
  DWORD type = 0;
  DWORD size = kOracleHomeMaxBytes;
  LONG rc = ::RegQueryValueExA(key, kOracleHomeValue, nullptr, &type,
                               reinterpret_cast<BYTE*>(buffer), &size);
  ::RegCloseKey(key);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) ||
      size > kOracleHomeMaxBytes) {
    return OracleHomeLookup::kNotConfigured;
  }
  // A stored string need not carry its terminator.
  buffer[size] = '\0';
  std::string home(buffer);
  if (type == REG_EXPAND_SZ) {
    std::string expanded;
    if (!ExpandReferences(home, &expanded)) return OracleHomeLookup::kNotConfigured;
    home = expanded;
  }
  if (home.empty() || (size == kOracleHomeMaxBytes && buffer[size - 1] != '\0')) {
    return OracleHomeLookup::kNotConfigured;  // Empty, or no room for the terminator.
  }
  if (value != nullptr) *value = home;
  return OracleHomeLookup::kFound;
}

}  // namespace platform
