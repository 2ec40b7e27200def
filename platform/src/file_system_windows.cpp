#include "platform/file_system.h"

#include <vector>

#include <windows.h>

namespace platform {

const char kPathSeparator = '\\';
const char kForeignPathSeparator = '/';

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  // FALSE: an existing target is replaced.
  return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::string GetCurrentDirectoryPath() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      std::string path(buffer.data(), length);
      // "C:\" becomes "C:", so that "C:" + "\name" names a file at the root.
      if (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
      return path;
    }
    buffer.resize(static_cast<std::size_t>(length) + 1);  // Too small: length is the need.
  }
  return std::string();
}

std::string SystemDriveFilePath(const std::string& name) {
  return "C:\\" + name;
}

bool SetCurrentDirectoryPath(const std::string& path) {
  return ::SetCurrentDirectoryA(path.c_str()) != 0;
}

}  // namespace platform
