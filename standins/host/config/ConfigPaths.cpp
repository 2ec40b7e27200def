#include "config/ConfigPaths.h"

#include "platform/file_system.h"

namespace host {
namespace {

// After ConfigFilePath: from the root of this system ("/..." on Linux;
// "\..." and "\\server\share\..." on Windows), or with a drive ("C:...").
bool IsAbsoluteConfigPath(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == platform::kPathSeparator) return true;
  return path.size() > 1 && path[1] == ':';
}

}  // namespace

std::string ConfigFilePath(const std::string& written) {
  std::string path = written;
  for (char& c : path) {
    if (c == platform::kForeignPathSeparator) c = platform::kPathSeparator;
  }
  return path;
}

std::string FolderOfConfigFile(const std::string& path) {
  const std::string native = ConfigFilePath(path);
  const std::size_t slash = native.rfind(platform::kPathSeparator);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return native.substr(0, 1);
  return native.substr(0, slash);
}

std::string ResolveConfigPath(const std::string& folder, const std::string& written) {
  const std::string path = ConfigFilePath(written);
  if (IsAbsoluteConfigPath(path)) return path;
  return platform::JoinPath(folder, path);
}

}  // namespace host
