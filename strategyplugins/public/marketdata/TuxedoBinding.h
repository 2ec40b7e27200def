// The entry points of the Tuxedo workstation client wtuxws32, looked up by
// name in the module already loaded in the process, or else in the module
// loaded now.  The binding is made once per process and then stays.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_TUXEDOBINDING_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_TUXEDOBINDING_H_

#include "platform/dynamic_library.h"
#include "service/Atmi.h"

// The base name of the client library ("wtuxws32.dll", "libwtuxws32.so").
extern const char kTuxedoLibraryBaseName[];

// The twelve entry points, in the order they are looked up.  Every pointer
// is set in a complete binding except tpacall, which the system never
// calls and which may be null.
struct TuxedoFunctions {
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
};

// Looks the twelve names up in `library` into `*out`.  Returns true when
// every name but tpacall was found; false (with `*out` partly filled) when
// `library` is null or a required name is missing.
bool BindTuxedoFunctions(platform::LibraryHandle library, TuxedoFunctions* out);

// The process-wide binding: on the first call the client library is looked
// for among the loaded modules, else loaded, and bound.  Returns it, or
// nullptr when the library or a required entry point is missing (the
// outcome of the first call stands for the whole process).  Thread-safe.
const TuxedoFunctions* BindTuxedo();

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_TUXEDOBINDING_H_
