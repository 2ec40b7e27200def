#include "config/ConfigFile.h"

#include <climits>
#include <cstdlib>

#include "platform/file_system.h"

const char kConfigFileName[] = "if-config.xml";

std::string ConfigFilePathIn(const std::string& directory) {
  return platform::JoinPath(directory, kConfigFileName);
}

std::string ConfigFilePath() {
  return ConfigFilePathIn(platform::GetCurrentDirectoryPath());
}

int ParseConfigInteger(const char* text) {
  if (text == nullptr) return 0;
  // strtol accepts what atoi accepts; unlike atoi its overflow is defined
  // (it saturates at the long range), and long may be wider than int.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
