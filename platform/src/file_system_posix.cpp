#include "platform/file_system.h"

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

const char kPathSeparator = '/';
const char kForeignPathSeparator = '\\';

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

// Closes a descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Closes now; false when the last writes failed to reach the file.
  bool Close() {
    int fd = fd_;
    // Cleared before the close, so that the destructor cannot close the same number again after
    // another thread has been given it.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A write may take fewer bytes than asked: if 4096 of 65536 go out, the loop continues at data +
// 4096 with 61440 left. A result of 0 counts as failure, or the loop might never end.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t w = ::write(fd, data, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    size -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

bool CopyFileTo(const std::string& from, const std::string& to) {
  FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  struct stat source;
  // Only a regular file is copied; the target is not touched otherwise.
  if (::fstat(in.get(), &source) != 0 || !S_ISREG(source.st_mode)) return false;

  // Not truncated at open: the target may be the source under another name.
  FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, source.st_mode & 0777));
  if (out.get() < 0) return false;
  struct stat target;
  if (::fstat(out.get(), &target) != 0) return false;
  // Device and inode together identify a file, so this also catches hard and symbolic links. It
  // must come before ftruncate, which would empty the source.
  if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) return false;
  if (::ftruncate(out.get(), 0) != 0) return false;

  std::vector<char> buffer(65536);
  for (;;) {
    ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(n))) return false;
  }
  return out.Close();
}

std::vector<FolderFile> ListFolderFiles(const std::string& path) {
  std::vector<FolderFile> files;
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return files;
  while (struct dirent* entry = ::readdir(folder)) {
    struct stat info;
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
      continue;
    }
    FolderFile file;
    file.name = entry->d_name;
    file.size = static_cast<uint64_t>(info.st_size);
    file.modified_seconds = static_cast<int64_t>(info.st_mtime);
    files.push_back(file);
  }
  ::closedir(folder);
  return files;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string GetCurrentDirectoryPath() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      std::string path(buffer.data());
      if (path.size() > 1 && path.back() == '/') path.pop_back();
      return path;
    }
    // The buffer doubles from 4096 bytes, and the last attempt is made with 2097152.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string SystemDriveFilePath(const std::string& name) {
  return JoinPath(GetCurrentDirectoryPath(), name);
}

bool SetCurrentDirectoryPath(const std::string& path) {
  return ::chdir(path.c_str()) == 0;
}

}  // namespace platform
