// libwtuxws32.so loaded by its file name and its twelve entry points looked
// up by name, as the plug-in binds them.
#ifndef TESTS_STANDINS_WTUXWS32_ATMILIBRARY_H_
#define TESTS_STANDINS_WTUXWS32_ATMILIBRARY_H_

#include <string>

#include "platform/dynamic_library.h"
#include "service/Atmi.h"

struct AtmiLibrary {
  // Loads the library once per process; `ok` tells whether every name was
  // found.
  static AtmiLibrary& Get();

  bool ok = false;
  std::string error;
  platform::LibraryHandle handle = nullptr;
  TpInitFunc tpinit = nullptr;
  TpTermFunc tpterm = nullptr;
  TpChkAuthFunc tpchkauth = nullptr;
  TpFreeFunc tpfree = nullptr;
  TpAllocFunc tpalloc = nullptr;
  TpCallFunc tpcall = nullptr;
  TpACallFunc tpacall = nullptr;
  TpGetRplyFunc tpgetrply = nullptr;
  GetTpErrnoFunc gettperrno = nullptr;
  TpStrErrorFunc tpstrerror = nullptr;
  GetTpUrcodeFunc gettpurcode = nullptr;
  TuxPutEnvFunc tuxputenv = nullptr;

  // Conveniences of the tests.
  // Sets "NAME=value" with tuxputenv.
  void Put(const std::string& assignment) { tuxputenv(assignment.c_str()); }
  // tpinit with a TPINIT buffer holding `password` and TPMULTICONTEXTS.
  int Init(const std::string& password);
};

#endif  // TESTS_STANDINS_WTUXWS32_ATMILIBRARY_H_
