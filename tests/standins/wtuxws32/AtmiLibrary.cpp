/*
 * Loads the ATMI client library at run time and looks up its functions by name, once per process.
 * Get returns the one shared object, whose ok is set when every function was found and whose error
 * otherwise tells why, so check ok before calling through a pointer. Init signs on through the
 * loaded functions and needs them bound.
 */
#include "AtmiLibrary.h"

#include <cstring>

namespace {

template <typename F>
bool Bind(AtmiLibrary* library, const char* name, F* function) {
  *function = reinterpret_cast<F>(platform::FindLibrarySymbol(library->handle, name));
  if (*function == nullptr) library->error += std::string(" missing ") + name;
  return *function != nullptr;
}

}  // namespace

AtmiLibrary& AtmiLibrary::Get() {
  static AtmiLibrary library = [] {
    AtmiLibrary l;
    l.handle = platform::LoadLibraryFile(WTUXWS32_PATH);
    if (l.handle == nullptr) {
      l.error = platform::LastLibraryError();
      return l;
    }
    bool all = true;
    // Uses &= and not &&, so the search goes on after a miss and error lists the missing names
    // together.
    all &= Bind(&l, "tpinit", &l.tpinit);
    all &= Bind(&l, "tpterm", &l.tpterm);
    all &= Bind(&l, "tpchkauth", &l.tpchkauth);
    all &= Bind(&l, "tpfree", &l.tpfree);
    all &= Bind(&l, "tpalloc", &l.tpalloc);
    all &= Bind(&l, "tpcall", &l.tpcall);
    all &= Bind(&l, "tpacall", &l.tpacall);
    all &= Bind(&l, "tpgetrply", &l.tpgetrply);
    all &= Bind(&l, "gettperrno", &l.gettperrno);
    all &= Bind(&l, "tpstrerror", &l.tpstrerror);
    all &= Bind(&l, "gettpurcode", &l.gettpurcode);
    all &= Bind(&l, "tuxputenv", &l.tuxputenv);
    l.ok = all;
    return l;
  }();
  return library;
}

int AtmiLibrary::Init(const std::string& password) {
  TPINIT* info = reinterpret_cast<TPINIT*>(tpalloc("TPINIT", nullptr, 256));
  if (info == nullptr) return -1;
  std::strncpy(info->passwd, password.c_str(), sizeof info->passwd - 1);
  info->flags = TPMULTICONTEXTS;
  const int result = tpinit(info);
  // Frees the buffer whether or not tpinit succeeded; its result is already saved.
  tpfree(reinterpret_cast<char*>(info));
  return result;
}
