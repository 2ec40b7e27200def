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

std::vector<FolderFile> ListFolderFiles(const std::string& path) {
  std::vector<FolderFile> files;
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA(JoinPath(path, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  // 100-ns ticks from 1601-01-01 to 1970-01-01.
  const uint64_t kEpochTicks = 116444736000000000ull;
  do {
    if ((found.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      continue;
    }
    FolderFile file;
    file.name = found.cFileName;
    file.size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    const uint64_t ticks = (static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                           found.ftLastWriteTime.dwLowDateTime;
    file.modified_seconds =
        ticks > kEpochTicks ? static_cast<int64_t>((ticks - kEpochTicks) / 10000000ull) : 0;
    files.push_back(file);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  return files;
}

bool RemoveFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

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
