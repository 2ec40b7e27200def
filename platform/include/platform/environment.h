// Environment variables and the installation's ORACLE_HOME setting.
// (Names avoid the Windows API macros GetEnvironmentVariable and the like.)
#ifndef PLATFORM_ENVIRONMENT_H_
#define PLATFORM_ENVIRONMENT_H_

#include <string>

namespace platform {

// Returns true and stores the value when the variable `name` exists (an
// empty value counts as existing).
bool ReadEnvironmentVariable(const std::string& name, std::string* value);

// Sets or removes a variable of this process.  Returns true on success.
bool WriteEnvironmentVariable(const std::string& name, const std::string& value);
bool RemoveEnvironmentVariable(const std::string& name);

enum class OracleHomeLookup {
  kNoSettingsStore,  // Windows: the registry key could not be opened.
  kNotConfigured,    // The store exists but holds no ORACLE_HOME value.
  kFound,
};

// Reads ORACLE_HOME: on Windows the REG_SZ or REG_EXPAND_SZ value (expanded)
// under HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment,
// at most 256 bytes; on POSIX the environment variable.  A value that is
// empty or does not fit into 256 bytes with its terminator is kNotConfigured
// (never cut short).  `value` is set only for kFound.
OracleHomeLookup ReadOracleHome(std::string* value);

}  // namespace platform

#endif  // PLATFORM_ENVIRONMENT_H_
