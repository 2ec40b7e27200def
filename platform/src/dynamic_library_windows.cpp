#include "platform/dynamic_library.h"

#include <cstdint>

#include <windows.h>

namespace platform {
namespace {

// The error code of the last failed load or lookup, kept per thread in a
// slot of its own.  The slot holds a plain number: nothing to destroy when a
// thread ends, even after this module was unloaded.
class LastErrorSlot {
 public:
  LastErrorSlot() : index_(::TlsAlloc()) {}
  ~LastErrorSlot() {
    if (index_ != TLS_OUT_OF_INDEXES) ::TlsFree(index_);
  }
  LastErrorSlot(const LastErrorSlot&) = delete;
  LastErrorSlot& operator=(const LastErrorSlot&) = delete;

  void Set(DWORD code) {
    if (index_ != TLS_OUT_OF_INDEXES) {
      ::TlsSetValue(index_, reinterpret_cast<void*>(static_cast<uintptr_t>(code)));
    }
  }
  DWORD Get() const {
    if (index_ == TLS_OUT_OF_INDEXES) return ERROR_SUCCESS;
    DWORD saved = ::GetLastError();  // TlsGetValue clears it.
    DWORD code = static_cast<DWORD>(reinterpret_cast<uintptr_t>(::TlsGetValue(index_)));
    ::SetLastError(saved);
    return code;
  }

 private:
  DWORD index_;
};

LastErrorSlot& LastError() {
  static LastErrorSlot slot;
  return slot;
}

void RememberError() {
  DWORD code = ::GetLastError();
  LastError().Set(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE);
}

// LoadLibrary wants "\" in paths.
std::string WithBackslashes(const std::string& path) {
  std::string result = path;
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  return result;
}

}  // namespace

std::string SharedLibraryFileName(const std::string& base_name) {
  return base_name + ".dll";
}

LibraryHandle LoadLibraryFile(const std::string& file_name) {
  // A broken image would otherwise raise a message box on the host's
  // desktop and hold this thread until someone closes it.
  DWORD previous_mode = 0;
  BOOL mode_set = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX,
                                       &previous_mode);
  HMODULE module = ::LoadLibraryA(WithBackslashes(file_name).c_str());
  if (module == nullptr) RememberError();
  if (mode_set) {
    DWORD saved = ::GetLastError();
    ::SetThreadErrorMode(previous_mode, nullptr);
    ::SetLastError(saved);
  }
  return reinterpret_cast<LibraryHandle>(module);
}

LibraryHandle FindLoadedLibrary(const std::string& file_name) {
  // Unlike GetModuleHandleA, this takes a reference, so that the handle is
  // released with UnloadLibrary like one from LoadLibraryFile.
  HMODULE module = nullptr;
  if (!::GetModuleHandleExA(0, WithBackslashes(file_name).c_str(), &module)) {
    RememberError();
    return nullptr;
  }
  return reinterpret_cast<LibraryHandle>(module);
}

void* FindLibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) {
    LastError().Set(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  FARPROC symbol = ::GetProcAddress(reinterpret_cast<HMODULE>(library), name);
  if (symbol == nullptr) {
    RememberError();
    return nullptr;
  }
  return reinterpret_cast<void*>(symbol);
}

void UnloadLibrary(LibraryHandle library) {
  if (library != nullptr) ::FreeLibrary(reinterpret_cast<HMODULE>(library));
}

std::string LastLibraryError() {
  DWORD code = LastError().Get();
  if (code == ERROR_SUCCESS) return std::string();
  char* text = nullptr;
  DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = "error " + std::to_string(code);
  if (length != 0 && text != nullptr) {
    std::string system_text(text, length);
    while (!system_text.empty() && (system_text.back() == '\n' || system_text.back() == '\r' ||
                                    system_text.back() == ' ')) {
      system_text.pop_back();
    }
    message += ": " + system_text;
  }
  if (text != nullptr) ::LocalFree(text);
  return message;
}

}  // namespace platform
