/*
 * Wraps the SQLite C interface in a connection that owns the handle and in statements that own
 * their prepared form. The usual order is Open, Begin, the statements, then Commit or Rollback. A
 * statement keeps its error and skips later work, so a chain of Bind calls needs just one check at
 * the end. Statements borrow the connection and must be destroyed before it, since sqlite3_close
 * refuses while any are left.
 */
#include "backend/TradingDatabase.h"

#include <sqlite3.h>

namespace host {
namespace {

// How long a call waits for another writer (the simulator, the query
// library) to finish before it gives up; well inside the plug-in's
// shortest service time-out (5 s).
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

SqlStatement::SqlStatement(TradingDatabase* database, const char* sql) : database_(database) {
  if (database_->handle() == nullptr) {
    error_ = "the trading database is not open";
    return;
  }
  if (sqlite3_prepare_v2(database_->handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
    Fail();
  }
}

// Finalizing null is harmless, which covers a statement that was never prepared.
SqlStatement::~SqlStatement() { sqlite3_finalize(statement_); }

void SqlStatement::Fail() {
  error_ = database_->LastError();
  // ok() means an empty error text, so a failure must never leave the text empty.
  if (error_.empty()) error_ = "statement failed";
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
  if (ok() && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail();
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value) {
  if (ok() && sqlite3_bind_double(statement_, index, value) != SQLITE_OK) Fail();
  return *this;
}

SqlStatement& SqlStatement::Bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be passed and die
  // before the statement runs.
  if (ok() && sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail();
  }
  return *this;
}

bool SqlStatement::Next() {
  if (!ok()) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  // Any code other than a row or the end counts as failure, including a lock still held when the
  // busy timeout runs out.
  if (rc != SQLITE_DONE) Fail();
  return false;
}

bool SqlStatement::Run() {
  while (Next()) {
  }
  return ok();
}

void SqlStatement::Reset() {
  if (!ok()) return;
  // sqlite3_reset keeps the bound values; clearing them makes a parameter that is not bound again
  // null instead of stale. A failed statement stays failed.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqlStatement::Integer(int column) const {
  return ok() ? sqlite3_column_int64(statement_, column) : 0;
}

double SqlStatement::Real(int column) const {
  return ok() ? sqlite3_column_double(statement_, column) : 0.0;
}

std::string SqlStatement::Text(int column) const {
  if (!ok()) return std::string();
  const unsigned char* text = sqlite3_column_text(statement_, column);
  if (text == nullptr) return std::string();
  // The length is asked for after the text, because sqlite3_column_text may convert the value and
  // so change its byte count.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool SqlStatement::IsNull(int column) const {
  return !ok() || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

TradingDatabase::~TradingDatabase() {
  Rollback();
  sqlite3_close(db_);
}

bool TradingDatabase::Open(const std::string& path, std::string* error) {
  // An open connection is kept as it is, even if `path` differs.
  if (db_ != nullptr) return true;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *error = path + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
    // SQLite usually hands out a handle even when opening fails, so it must be closed; the null
    // then lets a later Open try again.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return true;
}

bool TradingDatabase::Exec(const char* sql, std::string* error) {
  if (db_ == nullptr) {
    *error = "the trading database is not open";
    return false;
  }
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = message != nullptr ? message : LastError();
    // SQLite allocates the message, so it is copied into `*error` before being freed here.
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool TradingDatabase::Begin(std::string* error) {
  // "immediate" takes the write lock at once; a deferred transaction could read first and then
  // fail at its first write.
  if (!Exec("begin immediate", error)) return false;
  in_transaction_ = true;
  return true;
}

bool TradingDatabase::Commit(std::string* error) {
  if (!in_transaction_) {
    *error = "no transaction to commit";
    return false;
  }
  if (!Exec("commit", error)) {
    // A commit refused because the database is busy leaves the transaction open, so it is ended
    // here to free the lock.
    Rollback();
    return false;
  }
  in_transaction_ = false;
  return true;
}

void TradingDatabase::Rollback() {
  if (!in_transaction_ || db_ == nullptr) return;
  // The result is ignored because SQLite may already have rolled back by itself after a serious
  // error.
  sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
  in_transaction_ = false;
}

std::string TradingDatabase::LastError() const {
  return db_ != nullptr ? sqlite3_errmsg(db_) : "the trading database is not open";
}

}  // namespace host
