// The ORACLE_HOME value under the system environment's registry key
// (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment),
// written and removed by the Windows tests.
#ifndef TESTS_PLATFORM_ORACLE_HOME_REGISTRY_H_
#define TESTS_PLATFORM_ORACLE_HOME_REGISTRY_H_

#include <string>

namespace platform_test {

// Opens the key for writing and saves the machine's own value; puts that
// back (or removes the test's) when destroyed.
class OracleHomeRegistryValue {
 public:
  enum class Type { kString, kExpandString, kNumber };

  OracleHomeRegistryValue();
  ~OracleHomeRegistryValue();
  OracleHomeRegistryValue(const OracleHomeRegistryValue&) = delete;
  OracleHomeRegistryValue& operator=(const OracleHomeRegistryValue&) = delete;

  // False when the key could not be opened for writing (it needs the
  // rights of an administrator); the other calls then fail.
  bool writable() const { return key_ != nullptr; }

  // Stores `bytes` exactly as given: a string carries its terminator only
  // when `bytes` ends with one.
  bool Write(Type type, const std::string& bytes);
  // Removes the value; true also when there was none.
  bool Remove();

 private:
  void* key_ = nullptr;  // HKEY
  bool had_value_ = false;
  unsigned long saved_type_ = 0;
  std::string saved_bytes_;
};

}  // namespace platform_test

#endif  // TESTS_PLATFORM_ORACLE_HOME_REGISTRY_H_
