#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {
namespace {
thread_local std::string t_last_error;

void RememberError() {
  const char* text = ::dlerror();
  t_last_error = text != nullptr ? text : "unknown dynamic loader error";
}
}  // namespace

std::string SharedLibraryFileName(const std::string& base_name) {
  return "lib" + base_name + ".so";
}

LibraryHandle LoadLibraryFile(const std::string& file_name) {
  void* handle = ::dlopen(file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) RememberError();
  return handle;
}

LibraryHandle FindLoadedLibrary(const std::string& file_name) {
  void* handle = ::dlopen(file_name.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) RememberError();
  return handle;
}

void* FindLibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  ::dlerror();
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) RememberError();
  return symbol;
}

void UnloadLibrary(LibraryHandle library) {
  if (library != nullptr) ::dlclose(library);
}

std::string LastLibraryError() { return t_last_error; }

}  // namespace platform
