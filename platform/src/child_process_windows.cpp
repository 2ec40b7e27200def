#include "platform/child_process.h"

#include <vector>

#include <windows.h>

namespace platform {
namespace {

const char kCommandPrefix[] = "Cmd.exe /C ";
const int kNotRunExitCode = 127;

// Closes a handle when the holder goes out of scope.
class HandleCloser {
 public:
  explicit HandleCloser(HANDLE handle = nullptr) : handle_(handle) {}
  ~HandleCloser() { Close(); }
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;

  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// The list of handles that the child may inherit: only its own pipe and
// input, never another handle that the host left inheritable.
class InheritList {
 public:
  InheritList(HANDLE* handles, DWORD count) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    if (size == 0) return;
    storage_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                     count * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list);
      return;
    }
    list_ = list;
  }
  ~InheritList() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  InheritList(const InheritList&) = delete;
  InheritList& operator=(const InheritList&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// The command interpreter of the system directory, so that no Cmd.exe that
// happens to lie in the current directory is run in its place.
std::string CommandInterpreterPath() {
  char directory[MAX_PATH + 1];
  UINT length = ::GetSystemDirectoryA(directory, sizeof directory);
  if (length == 0 || length >= sizeof directory) return std::string();
  std::string path(directory, length);
  if (path.back() != '\\') path += '\\';
  return path + "cmd.exe";
}

std::string BuildCommandLine(const std::vector<std::string>& argv) {
  std::string line = kCommandPrefix;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i > 0) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace

bool RunAndCaptureOutput(const std::vector<std::string>& argv,
                         std::size_t max_bytes, std::string* output,
                         int* exit_code) {
  std::string discarded;
  if (output == nullptr) output = &discarded;
  output->clear();
  if (exit_code != nullptr) *exit_code = kNotRunExitCode;
  if (argv.empty()) return false;

  SECURITY_ATTRIBUTES inheritable;
  inheritable.nLength = sizeof inheritable;
  inheritable.lpSecurityDescriptor = nullptr;
  inheritable.bInheritHandle = TRUE;

  HandleCloser read_end;
  HandleCloser write_end;
  if (!::CreatePipe(read_end.out(), write_end.out(), &inheritable, 0)) return false;
  // The parent's end stays out of the child.
  if (!::SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0)) return false;

  // The child reads from the null device, never from the host's console.
  HandleCloser null_input(::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_EXISTING, 0, nullptr));
  if (null_input.get() == INVALID_HANDLE_VALUE) *null_input.out() = nullptr;

  HANDLE inherited[2] = {write_end.get(), null_input.get()};
  InheritList inherit_list(inherited, null_input.get() != nullptr ? 2 : 1);

  STARTUPINFOEXA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.StartupInfo.cb = sizeof(STARTUPINFOA);
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = null_input.get();
  startup.StartupInfo.hStdOutput = write_end.get();
  startup.StartupInfo.hStdError = write_end.get();
  DWORD flags = 0;
  if (inherit_list.get() != nullptr) {
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = inherit_list.get();
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }

  std::string interpreter = CommandInterpreterPath();
  std::string line = BuildCommandLine(argv);
  std::vector<char> writable_line(line.begin(), line.end());  // CreateProcessA may write to it.
  writable_line.push_back('\0');

  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!::CreateProcessA(interpreter.empty() ? nullptr : interpreter.c_str(), writable_line.data(),
                        nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                        &startup.StartupInfo, &process)) {
    return false;
  }
  HandleCloser process_handle(process.hProcess);
  HandleCloser thread_handle(process.hThread);
  // Only the child holds the write end now, so the pipe closes when it ends.
  write_end.Close();
  null_input.Close();

  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(read_end.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) break;
    std::size_t room = max_bytes > output->size() ? max_bytes - output->size() : 0;
    std::size_t keep = got < room ? got : room;
    output->append(buffer, keep);  // The rest is read and dropped.
  }

  ::WaitForSingleObject(process_handle.get(), INFINITE);
  DWORD status = 0;
  if (exit_code != nullptr) {
    *exit_code = ::GetExitCodeProcess(process_handle.get(), &status) ? static_cast<int>(status) : -1;
  }
  return true;
}

}  // namespace platform
