#include "platform/environment.h"

#include <cstdlib>

namespace platform {

bool ReadEnvironmentVariable(const std::string& name, std::string* value) {
  const char* text = std::getenv(name.c_str());
  if (text == nullptr) return false;
  if (value != nullptr) *value = text;
  return true;
}

bool WriteEnvironmentVariable(const std::string& name, const std::string& value) {
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool RemoveEnvironmentVariable(const std::string& name) {
  return ::unsetenv(name.c_str()) == 0;
}

OracleHomeLookup ReadOracleHome(std::string* value) {
  std::string home;
  if (!ReadEnvironmentVariable("ORACLE_HOME", &home) || home.empty()) {
    return OracleHomeLookup::kNotConfigured;
  }
  if (home.size() > 256) home.resize(256);
  *value = home;
  return OracleHomeLookup::kFound;
}

}  // namespace platform
