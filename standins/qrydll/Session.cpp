/*
 * Runs client statements on one SQLite connection, one call at a time under the session's mutex.
 * Statement text first passes StartStatement, which checks it and sets the clock; selects and DML
 * are then rewritten and compiled by Prepare. A fetch hands the compiled statement to
 * WriteResultDocument, while writes go through RunAtomically. SQLite's autocommit flag is the
 * record of whether a transaction is pending, so commit, rollback and the savepoint logic all rest
 * on it.
 */
#include "qrydll/Session.h"

#include <sqlite3.h>

#include <cstring>

#include "qrydll/AccountTable.h"
#include "qrydll/DatabaseClock.h"
#include "qrydll/DialectRewriter.h"
#include "qrydll/OracleFunctions.h"
#include "qrydll/ResultDocument.h"
#include "qrydll/SqlTokenizer.h"
#include "qrydll/StatementSplitter.h"

namespace qrydll {
namespace {

// A call waits up to 2 seconds for another connection's lock before SQLite reports busy; other
// calls on the same session wait with it.
constexpr int kBusyTimeoutMs = 2000;
// The bound of a connection's page cache: a day's database grows far past
// it, and the connection's memory with it no further.
const char kPageCacheSql[] = "PRAGMA cache_size = -2048";  // KiB
// 16u << 20 is 16,777,216 bytes, measured before the rewrite; a text of exactly that length still
// passes.
constexpr std::size_t kLongestStatement = 16u << 20;
const char kBlockSavepoint[] = "vexa_block";

// Statements reach the account table, attached files, pragmas and the
// schema only through the library's own code, never through a client.
int Authorize(void*, int action, const char* first, const char*, const char*, const char*) {
  // SQLite asks while it compiles, so a denial makes the prepare fail before anything runs. For
  // the first four actions `first` is the table name, compared without case because SQLite's table
  // names ignore it too. Transaction and savepoint actions fall to the default, which RunSql needs
  // for BEGIN, SAVEPOINT and COMMIT.
  switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      return first != nullptr && sqlite3_stricmp(first, kAccountTableName) == 0 ? SQLITE_DENY
                                                                                : SQLITE_OK;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

// Finalizes the statements it holds when it goes.
class StatementList {
 public:
  StatementList() = default;
  ~StatementList() {
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
  }
  StatementList(const StatementList&) = delete;
  StatementList& operator=(const StatementList&) = delete;

  // Takes ownership: the caller must not finalize the statement afterwards.
  void Add(sqlite3_stmt* statement) { statements_.push_back(statement); }
  const std::vector<sqlite3_stmt*>& items() const { return statements_; }

 private:
  std::vector<sqlite3_stmt*> statements_;
};

}  // namespace

Session::Session(const std::string& path, const std::string& user) : path_(path), user_(user) {}

Session::~Session() { CloseDatabase(); }

Outcome Session::Open(const std::string& path, const std::string& user,
                      const std::string& password, std::unique_ptr<Session>* session) {
  std::unique_ptr<Session> opened(new Session(path, user));
  Outcome outcome = opened->OpenDatabase(&password);
  if (outcome.ok()) *session = std::move(opened);
  return outcome;
}

// A null `password` marks a re-link. The handle stays in the local `db` until every step has
// passed, so db_ is non-null only for a connection with its account checked, functions registered
// and authorizer set.
Outcome Session::OpenDatabase(const std::string* password) {
  if (path_.empty()) return Outcome::Failure(kUnresolvedIdentifier, "empty database name");
  sqlite3* db = nullptr;
  // Read-write only: a missing file is an error, never a new database.
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when the open fails, and it must be closed; closing
    // null does nothing. The message is built from rc because the handle is gone by then.
    sqlite3_close(db);
    return Outcome::Failure(kUnresolvedIdentifier, path_ + ": " + sqlite3_errstr(rc));
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // Oracle's LIKE tells capitals from small letters.
  sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
  sqlite3_exec(db, kPageCacheSql, nullptr, nullptr, nullptr);
  Outcome outcome;
  if (password != nullptr) {
    outcome = VerifyAccount(db, user_, *password, &password_hash_);
  } else {
    // A re-link has no password to check, so the hash now in the file must equal password_hash_,
    // the field passed to VerifyAccount at the first open.
    const std::string stored = StoredPasswordHash(db, user_);
    if (stored.empty() || stored != password_hash_) outcome = Outcome::Failure(kLogonDenied);
  }
  // The functions keep the address of statement_now_, not a copy, so StartStatement must update
  // that same member in place.
  if (outcome.ok()) outcome = RegisterOracleFunctions(db, &statement_now_);
  if (!outcome.ok()) {
    sqlite3_close(db);
    return outcome;
  }
  sqlite3_set_authorizer(db, Authorize, nullptr);
  db_ = db;
  return Outcome::Success();
}

void Session::CloseDatabase() {
  // The null test lets the destructor run after a failed Relink, which has already closed the
  // database.
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);  // a pending transaction is rolled back
    db_ = nullptr;
  }
}

// Call this straight after the failing SQLite call: the next call on the connection replaces the
// message and code.
Outcome Session::LastError() {
  std::string detail = sqlite3_errmsg(db_);
  return Outcome::Failure(OracleCodeForSqlite(sqlite3_extended_errcode(db_), detail), detail);
}

Outcome Session::StartStatement(const std::string& statement) {
  if (db_ == nullptr) return Outcome::Failure(kNotConnected);
  // A text that cannot be cut into tokens is reported as such first.
  std::vector<SqlToken> tokens;
  // The tokens are dropped; only the error matters here.
  Outcome tokenized = TokenizeSql(statement, &tokens);
  if (!tokenized.ok()) return tokenized;
  // The clock is read once per call, so all statements of a block or batch see the same time.
  return ReadDatabaseNow(&statement_now_);
}

// On success the caller owns `*statement` and must finalize it; on failure it is null.
Outcome Session::Prepare(const std::string& oracle, sqlite3_stmt** statement) {
  *statement = nullptr;
  if (oracle.size() > kLongestStatement) {
    return Outcome::Failure(kInvalidStatement, "statement longer than 16 MB");
  }
  std::string sql;
  Outcome rewritten = RewriteOracleStatement(oracle, &sql);
  if (!rewritten.ok()) return rewritten;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), statement, &tail) !=
      SQLITE_OK) {
    return LastError();
  }
  // SQLite compiles a blank or comment-only text without error but yields no statement.
  if (*statement == nullptr) return Outcome::Failure(kInvalidStatement, "empty statement");
  // One statement per call: anything after the first one is refused.
  if (tail != nullptr && std::strspn(tail, " \t\r\n\f\v") != std::strlen(tail)) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
    return Outcome::Failure(kInvalidCharacter, "more than one statement");
  }
  return Outcome::Success();
}

Outcome Session::Step(sqlite3_stmt* statement) {
  int rc;
  // Rows a statement may yield are discarded; stepping on to SQLITE_DONE is what completes its
  // work.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) return LastError();
  return Outcome::Success();
}

Outcome Session::RunSql(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    Outcome failure = LastError();
    sqlite3_free(error);
    return failure;
  }
  return Outcome::Success();
}

Outcome Session::CommitPending() {
  // Autocommit on means no transaction is open, where a COMMIT would be an SQLite error instead of
  // the success wanted here.
  if (sqlite3_get_autocommit(db_)) return Outcome::Success();
  return RunSql("COMMIT");
}

Outcome Session::RollbackPending() {
  if (sqlite3_get_autocommit(db_)) return Outcome::Success();
  return RunSql("ROLLBACK");
}

// Every statement is compiled before the first runs; the work of all of
// them stands or falls together, inside any pending transaction.
Outcome Session::RunAtomically(const std::vector<std::string>& statements) {
  // The list finalizes what was compiled on every way out, also when a later text fails to
  // compile.
  StatementList prepared;
  for (const std::string& text : statements) {
    sqlite3_stmt* statement = nullptr;
    Outcome outcome = Prepare(text, &statement);
    if (!outcome.ok()) return outcome;
    prepared.Add(statement);
  }
  const std::string savepoint = std::string("SAVEPOINT ") + kBlockSavepoint;
  const std::string rollback_to = std::string("ROLLBACK TO ") + kBlockSavepoint;
  const std::string release = std::string("RELEASE ") + kBlockSavepoint;
  // With no transaction open, SAVEPOINT starts one and the matching RELEASE commits it; inside a
  // pending one, RELEASE only merges the work into it. A single DML statement is thus committed at
  // once or left pending without a separate case.
  Outcome outcome = RunSql(savepoint.c_str());
  if (!outcome.ok()) return outcome;
  for (sqlite3_stmt* statement : prepared.items()) {
    outcome = Step(statement);
    if (!outcome.ok()) {
      // ROLLBACK TO undoes the work but leaves the savepoint in place, so RELEASE must follow to
      // remove it. `outcome` already holds the first error, which these two calls would overwrite
      // on the connection.
      RunSql(rollback_to.c_str());
      RunSql(release.c_str());
      return outcome;
    }
  }
  return RunSql(release.c_str());
}

Outcome Session::Fetch(const std::string& statement, int max_rows, std::string* document) {
  platform::MutexLock lock(&mutex_);
  Outcome outcome = StartStatement(statement);
  if (!outcome.ok()) return outcome;
  const std::string word = LeadingWord(statement);
  if (word != "select" && word != "with") {
    return Outcome::Failure(kInvalidStatement, "a fetch runs a select statement");
  }
  sqlite3_stmt* prepared = nullptr;
  outcome = Prepare(statement, &prepared);
  if (!outcome.ok()) return outcome;
  // The leading word is not enough: "with x as (...) delete ..." starts with "with" but writes.
  if (!sqlite3_stmt_readonly(prepared)) {
    sqlite3_finalize(prepared);
    return Outcome::Failure(kInvalidStatement, "a fetch runs a select statement");
  }
  outcome = WriteResultDocument(prepared, max_rows, document);
  sqlite3_finalize(prepared);
  return outcome;
}

Outcome Session::Execute(const std::string& statement) {
  platform::MutexLock lock(&mutex_);
  Outcome outcome = StartStatement(statement);
  if (!outcome.ok()) return outcome;
  if (IsPlsqlBlock(statement)) {
    std::vector<std::string> statements;
    outcome = SplitPlsqlBlock(statement, &statements);
    if (!outcome.ok()) return outcome;
    outcome = RunAtomically(statements);
    if (!outcome.ok()) return outcome;
    // The block's commit ends the whole transaction, as Oracle's does.
    return CommitPending();
  }
  const std::string word = LeadingWord(statement);
  if (word == "commit" || word == "rollback") {
    // The bare word, or the word followed by "work".
    std::vector<SqlToken> tokens;
    // "commit" and "commit work" pass; "commit now" has two tokens but the wrong second one and is
    // refused.
    if (!TokenizeSql(statement, &tokens).ok() || tokens.size() > 2 ||
        (tokens.size() == 2 && !IsWord(tokens[1], "work"))) {
      return Outcome::Failure(kInvalidStatement, statement);
    }
    return word == "commit" ? CommitPending() : RollbackPending();
  }
  if (!IsDmlStatement(statement)) {
    return Outcome::Failure(kInvalidStatement,
                            "executeSql runs insert, update, delete, commit, rollback or a block");
  }
  return RunAtomically(std::vector<std::string>{statement});
}

Outcome Session::ExecuteInTransaction(const std::string& statement) {
  platform::MutexLock lock(&mutex_);
  Outcome outcome = StartStatement(statement);
  if (!outcome.ok()) return outcome;
  if (!IsDmlStatement(statement)) {
    return Outcome::Failure(kInvalidStatement, "executeSqlEx runs insert, update or delete");
  }
  // BEGIN must come before RunAtomically; otherwise its RELEASE would commit the statement.
  if (sqlite3_get_autocommit(db_)) {
    outcome = RunSql("BEGIN");
    if (!outcome.ok()) return outcome;
  }
  return RunAtomically(std::vector<std::string>{statement});
}

Outcome Session::ExecuteBatch(const std::string& statements) {
  platform::MutexLock lock(&mutex_);
  Outcome outcome = StartStatement(statements);
  if (!outcome.ok()) return outcome;
  std::vector<std::string> pieces;
  outcome = SplitStatementBatch(statements, &pieces);
  if (!outcome.ok()) return outcome;
  outcome = RunAtomically(pieces);
  if (!outcome.ok()) return outcome;
  // This also commits work left pending by earlier ExecuteInTransaction calls; without such work,
  // RELEASE has already committed and nothing remains to do.
  return CommitPending();
}

Outcome Session::Commit() {
  platform::MutexLock lock(&mutex_);
  if (db_ == nullptr) return Outcome::Failure(kNotConnected);
  return CommitPending();
}

Outcome Session::Rollback() {
  platform::MutexLock lock(&mutex_);
  if (db_ == nullptr) return Outcome::Failure(kNotConnected);
  return RollbackPending();
}

Outcome Session::Relink() {
  platform::MutexLock lock(&mutex_);
  // Closing first leaves db_ null if the reopen fails, so later calls return kNotConnected.
  CloseDatabase();
  return OpenDatabase(nullptr);
}

}  // namespace qrydll
