// One connection context of the library: an SQLite database opened as one
// account, with the Oracle functions registered and the statement rewrite
// applied to everything it runs.  Each call holds the session's lock.
#ifndef STANDINS_QRYDLL_SESSION_H_
#define STANDINS_QRYDLL_SESSION_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/mutex.h"
#include "qrydll/CivilTime.h"
#include "qrydll/OracleErrors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qrydll {

class Session {
 public:
  // Opens the existing file `path` (never creates one) and checks the
  // account.  Fails with -12154 for a file that cannot be opened, -1017 for
  // a wrong user or password, -1034 for a file without the account table.
  static Outcome Open(const std::string& path, const std::string& user,
                      const std::string& password, std::unique_ptr<Session>* session);

  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one select (or with) statement and writes the result document;
  // at most `max_rows` rows when > 0.
  Outcome Fetch(const std::string& statement, int max_rows, std::string* document);

  // Runs one insert/update/delete, "commit", "rollback", or a block
  // "begin ...; commit; end;" as one transaction (all or nothing).
  Outcome Execute(const std::string& statement);

  // Runs one insert/update/delete inside the pending transaction, begun
  // when there is none; nothing is committed.
  Outcome ExecuteInTransaction(const std::string& statement);

  // Runs "s1; s2; ..." as one transaction, all or nothing, and commits.
  Outcome ExecuteBatch(const std::string& statements);

  // Ends the pending transaction; success also when none is pending.
  Outcome Commit();
  Outcome Rollback();

  // Closes and reopens the same file as the same account (the account's
  // password must not have changed).  A pending transaction is rolled back.
  // After a failure every call fails with -3114 until a re-link succeeds.
  Outcome Relink();

 private:
  Session(const std::string& path, const std::string& user);

  Outcome OpenDatabase(const std::string* password);
  void CloseDatabase();
  Outcome StartStatement(const std::string& statement);
  Outcome Prepare(const std::string& oracle, sqlite3_stmt** statement);
  Outcome Step(sqlite3_stmt* statement);
  Outcome RunSql(const char* sql);
  Outcome RunAtomically(const std::vector<std::string>& statements);
  Outcome CommitPending();
  Outcome RollbackPending();
  Outcome LastError();

  platform::Mutex mutex_;
  sqlite3* db_ = nullptr;
  const std::string path_;
  const std::string user_;
  std::string password_hash_;
  CivilTime statement_now_;
};

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_SESSION_H_
