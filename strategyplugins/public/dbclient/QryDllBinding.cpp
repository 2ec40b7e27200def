/*
 * Loads the query library and turns its exported names into typed function pointers. Load fills a
 * table of addresses in the order of the name list, and each accessor picks its address by a fixed
 * position and casts it. The pointers stay usable only while this object lives, since its
 * destructor unloads the library.
 */
#include "dbclient/QryDllBinding.h"

#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "pvlog/PVLog.h"

const char kQryDllBaseName[] = "qrydll";

// The order is tied to EntryPointIndex: moving a name without its index would call a different
// function through the wrong type.
const char* const kQryDllEntryPoints[kQryDllEntryPointCount] = {
    "connectDb",   "fetchSql", "executeSql", "disConnectDb", "deleteP",
    "fetchSqlEx",  "batchExecuteSql", "executeSqlEx", "commit", "rollback",
    "reLinkDb",    "fetchSqlIF2", "fetchSqlExIF2",
};

namespace {

// Positions of the called entry points in kQryDllEntryPoints.
enum EntryPointIndex : std::size_t {
  kConnectDb = 0,
  kFetchSql = 1,
  kExecuteSql = 2,
  kDisConnectDb = 3,
  kDeleteP = 4,
  kReLinkDb = 10,
};

// A resolved address as the function pointer type of its entry point.
template <typename Proc>
Proc AsProc(void* address) {
  // Nothing checks the signature here, so each Proc type must match the library's real function.
  return reinterpret_cast<Proc>(address);
}

}  // namespace

CQryDllBinding::CQryDllBinding() : library_(nullptr), procedures_(), bound_(false) {}

CQryDllBinding::~CQryDllBinding() { platform::UnloadLibrary(library_); }

int CQryDllBinding::Load(const std::string& file) {
  platform::LibraryHandle library = platform::LoadLibraryFile(file);
  if (library == nullptr) {
    pvWriteError("%s", kMsgLoadLibraryFailed);
    return kResultFailed;
  }
  // Addresses are gathered locally first, so a missing name leaves the members as they were.
  void* procedures[kQryDllEntryPointCount] = {};
  for (std::size_t i = 0; i < kQryDllEntryPointCount; ++i) {
    procedures[i] = platform::FindLibrarySymbol(library, kQryDllEntryPoints[i]);
    if (procedures[i] == nullptr) {
      pvWriteError(kMsgEntryPointMissing, kQryDllEntryPoints[i]);
      // The handle is not yet in library_, so the destructor would not release it.
      platform::UnloadLibrary(library);
      return kResultFailed;
    }
  }
  library_ = library;
  for (std::size_t i = 0; i < kQryDllEntryPointCount; ++i) procedures_[i] = procedures[i];
  bound_ = true;
  return kResultOk;
}

ConnectDbProc CQryDllBinding::connectDb() const {
  return AsProc<ConnectDbProc>(Procedure(kConnectDb));
}
FetchSqlProc CQryDllBinding::fetchSql() const {
  return AsProc<FetchSqlProc>(Procedure(kFetchSql));
}
DeletePProc CQryDllBinding::deleteP() const {
  return AsProc<DeletePProc>(Procedure(kDeleteP));
}
ExecuteSqlProc CQryDllBinding::executeSql() const {
  return AsProc<ExecuteSqlProc>(Procedure(kExecuteSql));
}
DisConnectDbProc CQryDllBinding::disConnectDb() const {
  return AsProc<DisConnectDbProc>(Procedure(kDisConnectDb));
}
ReLinkDbProc CQryDllBinding::reLinkDb() const {
  return AsProc<ReLinkDbProc>(Procedure(kReLinkDb));
}
