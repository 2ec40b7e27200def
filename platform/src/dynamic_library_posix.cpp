#include "platform/dynamic_library.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace platform {
namespace {

const char kEmptyNameError[] = "no library name given";
const char kNoHandleError[] = "no library handle or symbol name given";

thread_local std::string t_last_error;

void RememberError() {
  const char* text = ::dlerror();
  t_last_error = text != nullptr ? text : "unknown dynamic loader error";
}

// The path under which a loaded object's file name is `base_name`, as
// Windows finds a loaded module by its file name wherever it was loaded from.
struct BaseNameSearch {
  const char* base_name;
  std::string path;
};

int MatchBaseName(struct dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<BaseNameSearch*>(data);
  const char* path = info->dlpi_name;
  if (path == nullptr || path[0] == '\0') return 0;
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr ? slash + 1 : path;
  if (std::strcmp(base, search->base_name) != 0) return 0;
  search->path = path;
  return 1;
}

}  // namespace

std::string SharedLibraryFileName(const std::string& base_name) {
  return "lib" + base_name + ".so";
}

LibraryHandle LoadLibraryFile(const std::string& file_name) {
  // dlopen("") would hand out the main program.
  if (file_name.empty()) {
    t_last_error = kEmptyNameError;
    return nullptr;
  }
  void* handle = ::dlopen(file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) RememberError();
  return handle;
}

LibraryHandle FindLoadedLibrary(const std::string& file_name) {
  if (file_name.empty()) {
    t_last_error = kEmptyNameError;
    return nullptr;
  }
  // RTLD_NOLOAD: only a library that is loaded already; it takes a reference.
  void* handle = ::dlopen(file_name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) return handle;
  RememberError();
  if (file_name.find('/') != std::string::npos) return nullptr;
  // The loader matches a bare name only against sonames and its search
  // path; a library loaded from elsewhere is found by its file name.
  BaseNameSearch search{file_name.c_str(), std::string()};
  if (::dl_iterate_phdr(MatchBaseName, &search) == 0) return nullptr;
  handle = ::dlopen(search.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) RememberError();
  return handle;
}

void* FindLibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) {
    t_last_error = kNoHandleError;
    return nullptr;
  }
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
