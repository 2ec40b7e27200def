#include "platform/file_write.h"

#include <string>

#include <windows.h>

#include "write_limit.h"

namespace platform {
namespace {

const char kReplacementSuffix[] = ".new";

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Writes all `size` bytes, as far as the test limit lets it.  Returns 0 or
// the Windows error code of the failure.
DWORD WriteAll(HANDLE file, const std::string& path, const char* data, std::size_t size) {
  const std::size_t allowed = internal::WriteAllowance(path, size);
  std::size_t done = 0;
  while (done < allowed) {
    const std::size_t rest = allowed - done;
    const DWORD chunk = rest > 0x40000000u ? 0x40000000u : static_cast<DWORD>(rest);
    DWORD written = 0;
    if (!::WriteFile(file, data + done, chunk, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_DISK_FULL;
    done += written;
  }
  return allowed < size ? ERROR_DISK_FULL : 0;
}

}  // namespace

AppendFile::AppendFile()
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)), last_error_(0) {}

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Open(const std::string& path) {
  Close();
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    last_error_ = static_cast<int>(::GetLastError());
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  path_ = path;
  last_error_ = 0;
  return true;
}

bool AppendFile::is_open() const { return AsHandle(handle_) != INVALID_HANDLE_VALUE; }

void AppendFile::Close() {
  if (is_open()) ::CloseHandle(AsHandle(handle_));
  handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

bool AppendFile::AppendWhole(const char* data, std::size_t size) {
  if (!is_open()) {
    last_error_ = ERROR_INVALID_HANDLE;
    return false;
  }
  HANDLE file = AsHandle(handle_);
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER end;
  if (!::SetFilePointerEx(file, zero, &end, FILE_END)) {
    last_error_ = static_cast<int>(::GetLastError());
    return false;
  }
  const DWORD error = WriteAll(file, path_, data, size);
  if (error == 0) return true;
  last_error_ = static_cast<int>(error);
  // What reached the file of this entry is cut off again.
  if (::SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) ::SetEndOfFile(file);
  return false;
}

std::string AppendFile::last_error_text() const { return SystemErrorText(last_error_); }

bool ReplaceFileContents(const std::string& path, const std::string& contents,
                         std::string* error) {
  const std::string replacement = path + kReplacementSuffix;
  HANDLE file = ::CreateFileA(replacement.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = "cannot create " + replacement + ": " +
             SystemErrorText(static_cast<int>(::GetLastError()));
    return false;
  }
  DWORD failure = WriteAll(file, replacement, contents.data(), contents.size());
  if (failure == 0 && !::FlushFileBuffers(file)) failure = ::GetLastError();
  if (!::CloseHandle(file) && failure == 0) failure = ::GetLastError();
  // One step: the old file stays whole until the new one takes its name.
  if (failure == 0 &&
      !::MoveFileExA(replacement.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = ::GetLastError();
  }
  if (failure != 0) {
    ::DeleteFileA(replacement.c_str());
    *error = "cannot write " + path + ": " + SystemErrorText(static_cast<int>(failure));
    return false;
  }
  return true;
}

bool CreatePrivateFile(const std::string& path) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  return ::CloseHandle(file) != 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (::CreateDirectoryA(path.c_str(), nullptr)) return true;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string SystemErrorText(int code) {
  char text[512];
  DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(code), 0, text, sizeof text,
                                  nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(code);
  return std::string(text, length);
}

}  // namespace platform
