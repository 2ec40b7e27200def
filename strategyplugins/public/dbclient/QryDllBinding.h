// The binding table of the query library qrydll: the loaded library and its
// 13 entry points, resolved by name.  The system calls six of them; the
// other seven must be present because the binding requires all 13.
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_QRYDLLBINDING_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_QRYDLLBINDING_H_

#include <cstddef>
#include <string>

#include "hostapi/HostCall.h"
#include "platform/dynamic_library.h"

// The entry points the system calls (__stdcall on 32-bit Windows).  Texts
// are NUL-terminated, in the database code page; codes are negated Oracle
// error numbers.
using ConnectDbProc = int(VEXA_HOST_CALL*)(const char* dbname, const char* user,
                                           const char* password, char* error, int errorSize);
using FetchSqlProc = int(VEXA_HOST_CALL*)(int context, const char* statement, char** result);
using DeletePProc = void(VEXA_HOST_CALL*)(char* text);
using ExecuteSqlProc = int(VEXA_HOST_CALL*)(int context, const char* statement, char* error,
                                            int errorSize);
using DisConnectDbProc = int(VEXA_HOST_CALL*)(int context);
using ReLinkDbProc = int(VEXA_HOST_CALL*)(int context, char* error, int errorSize);

// The library's name without the platform's decoration; the file loaded is
// platform::SharedLibraryFileName of it (libqrydll.so, qrydll.dll).
extern const char kQryDllBaseName[];

// Number of entry points, and their names in the order they are resolved.
constexpr std::size_t kQryDllEntryPointCount = 13;
extern const char* const kQryDllEntryPoints[kQryDllEntryPointCount];

class CQryDllBinding {
 public:
  // Nothing loaded.
  CQryDllBinding();
  // Releases the library handle.
  ~CQryDllBinding();
  CQryDllBinding(const CQryDllBinding&) = delete;
  CQryDllBinding& operator=(const CQryDllBinding&) = delete;

  // Loads `file` through the normal library search path (a path with a
  // directory loads that file) and resolves every entry point in the order
  // of kQryDllEntryPoints.  Returns kResultOk; or kResultFailed after
  // logging error "Load qrydll.dll ERROR!", or "Get <name> ERROR!" for the
  // first entry point that is missing.  The binding is then empty.
  // REQUIRES: nothing bound yet.
  int Load(const std::string& file);

  // True after a successful Load.
  bool IsBound() const { return bound_; }

  // The entry points.  REQUIRES: IsBound().
  ConnectDbProc connectDb() const;
  FetchSqlProc fetchSql() const;
  DeletePProc deleteP() const;
  ExecuteSqlProc executeSql() const;
  DisConnectDbProc disConnectDb() const;
  ReLinkDbProc reLinkDb() const;

 private:
  // The address resolved for kQryDllEntryPoints[index].
  void* Procedure(std::size_t index) const { return procedures_[index]; }

  platform::LibraryHandle library_;
  void* procedures_[kQryDllEntryPointCount];
  bool bound_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_QRYDLLBINDING_H_
