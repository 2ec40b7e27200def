#include "platform/environment.h"

#include <cstdlib>

namespace platform {
namespace {

const char kOracleHomeName[] = "ORACLE_HOME";
// As on Windows, the value must fit into 256 bytes with its terminator.
const std::size_t kOracleHomeMaxBytes = 256;

// The names that setenv accepts.
bool IsValidName(const std::string& name) {
  return !name.empty() && name.find('=') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

bool ReadEnvironmentVariable(const std::string& name, std::string* value) {
  if (!IsValidName(name)) return false;
  const char* text = std::getenv(name.c_str());
  if (text == nullptr) return false;
  if (value != nullptr) *value = text;
  return true;
}

bool WriteEnvironmentVariable(const std::string& name, const std::string& value) {
  // An embedded NUL would silently cut the name or the value.
  if (!IsValidName(name) || value.find('\0') != std::string::npos) return false;
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool RemoveEnvironmentVariable(const std::string& name) {
  if (!IsValidName(name)) return false;
  return ::unsetenv(name.c_str()) == 0;
}

OracleHomeLookup ReadOracleHome(std::string* value) {
  std::string home;
  if (!ReadEnvironmentVariable(kOracleHomeName, &home) || home.empty()) {
    return OracleHomeLookup::kNotConfigured;
  }
  // A longer value is not cut to a different path: the read fails.
  if (home.size() >= kOracleHomeMaxBytes) return OracleHomeLookup::kNotConfigured;
  if (value != nullptr) *value = home;
  return OracleHomeLookup::kFound;
}

}  // namespace platform
