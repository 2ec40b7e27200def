// CQrySQL: the process-wide client of the trading database over the query
// library qrydll.  It prepares the library, reads the connection settings
// from the configuration file, connects as the limited account, compares
// the server's and the client's versions, reconnects as the privileged
// account read from the database, and runs statements under its one lock,
// re-linking the connection once on a communication error.
//
//   CQrySQL* client = GetQrySQL();
//   if (client->Connect() == kResultOk) {
//     std::string document;
//     if (client->Fetch("select ...", &document) == kResultOk) ...
//   }
//
// Every message goes to the legacy logger; no password reaches one.  A
// failed connection is reported and returned; the process goes on.
#ifndef STRATEGYPLUGINS_PUBLIC_DBCLIENT_QRYSQL_H_
#define STRATEGYPLUGINS_PUBLIC_DBCLIENT_QRYSQL_H_

#include <cstddef>
#include <string>

#include "dbclient/DbConfig.h"
#include "dbclient/QryDllBinding.h"
#include "platform/mutex.h"

// The statements of the client itself.
extern const char kServerVersionStatement[];
extern const char kPrivilegedAccountStatement[];
// Columns of the privileged account's row.
extern const char kPrivilegedUserColumn[];
extern const char kPrivilegedPasswordColumn[];

// Sizes of the error buffers handed to the library.
constexpr int kConnectErrorBufferSize = 1024;
constexpr int kExecuteErrorBufferSize = 1024;
constexpr int kRelinkErrorBufferSize = 256;

// The context index that means "no connection".
constexpr int kNoContext = -1;

// True for the library codes that mean the connection is broken: -28500,
// -3114, -3113, -1012 and -28.
bool IsCommunicationError(int code);

class CQrySQL {
 public:
  // The process's client: the library found by the search path under
  // platform::SharedLibraryFileName("qrydll"), the configuration file of
  // the current directory at the time of the first Connect.
  CQrySQL();
  // A client of its own (tests, tools): `library_file` is loaded instead
  // (a bare name through the search path, or a path); `config_path`, when
  // not empty, is read instead of the current directory's file.
  CQrySQL(const std::string& library_file, const std::string& config_path);
  // Releases the context (the process's client is never destroyed).
  ~CQrySQL();
  CQrySQL(const CQrySQL&) = delete;
  CQrySQL& operator=(const CQrySQL&) = delete;

  // Prepares the Oracle client's orasql file and binds the library's 13
  // entry points.  Returns kResultOk, or kResultFailed after logging which
  // step failed.  Call once, before Connect.
  int InitImpProcs();

  // Returns kResultOk when a connection exists or was made (as the
  // privileged account); kResultFailed, after logging why, when the
  // settings cannot be read, a connection fails, or the version or
  // privileged-account lookup fails (the limited connection then stays, so
  // a later call returns kResultOk at once).
  int Connect();

  // Connect on the first call for this client; later calls return
  // kResultOk at once whatever the first gave.  Thread-safe.
  int ConnectOnFirstUse();

  // Runs a SELECT.  Returns kResultOk with the result document in `*out`;
  // kResultFailed with the library's error message in `*out` ("" when it
  // gave none).  A communication error re-links once and retries once.
  int Fetch(const std::string& statement, std::string* out);

  // Runs another statement.  Returns kResultOk, or the library's error code
  // with its message in `*out` (kResultFailed when the library is not
  // bound).  A communication error re-links once and retries once.
  int Execute(const std::string& statement, std::string* out);

  // The connection context index; kNoContext before the first connection
  // or after a failed one.
  int context() const;
  // True once the settings were read successfully.
  bool settings_loaded() const;
  // True when InitImpProcs bound the library.
  bool bound() const { return binding_.IsBound(); }

 private:
  // The configuration file to read.
  std::string ConfigPath() const;
  // Connects as `user`; stores the context.  Returns kResultOk, or
  // kResultFailed with the library's reason in `*error` (logged).
  int OpenContext(const std::string& dbname, const std::string& user,
                  const std::string& password, std::string* error);
  // Closes the stored context (kept in context_).  Returns the library's
  // result, or kResultFailed when there is none.
  int ReleaseContext();
  // After a failed statement: re-links the context when `code` is a
  // communication error.  Returns true when it was re-linked.
  bool ReconnectOnError(int code);
  // Logs the server and client versions and whether they match.  Returns
  // kResultFailed when the server version cannot be read.
  int CheckVersions();
  // Reads the privileged account.  Returns kResultFailed (logged) when the
  // lookup fails or gives no row.
  int ReadPrivilegedAccount(std::string* user, std::string* password);
  // One fetchSql: the document or the message in `*out`, every text given
  // back to the library.
  int FetchOnce(const std::string& statement, std::string* out);

  const std::string library_file_;
  const std::string config_path_;
  CQryDllBinding binding_;
  // Guards everything below: Fetch, Execute and Connect hold it (it is
  // recursive, so Connect's own statements take it again).
  mutable platform::Mutex mutex_;
  int context_;
  DbConnectionSettings settings_;
  bool settings_loaded_;
  bool first_use_done_;
};

// The process-wide client: created on the first call (thread-safe), bound
// by InitImpProcs then ("InitImpProcs ERROR!" logged when that fails, and
// the client returned anyway), never destroyed.  A client installed with
// SetQrySQLForTesting takes its place.
CQrySQL* GetQrySQL();

// Makes GetQrySQL return `client` (not owned); nullptr restores the
// process-wide one.  Returns the previous replacement.  Tests only.
CQrySQL* SetQrySQLForTesting(CQrySQL* client);

#endif  // STRATEGYPLUGINS_PUBLIC_DBCLIENT_QRYSQL_H_
