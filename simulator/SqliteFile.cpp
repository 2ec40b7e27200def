/*
 * Wraps one SQLite connection and takes each statement through its whole life in a single call:
 * prepare, bind, step, finalize. Open has to succeed before Run can work, and a later successful
 * Open replaces the connection. Results leave through the row callback, where the static column
 * readers turn cells into C++ values.
 */
#include "SqliteFile.h"

#include <sqlite3.h>

namespace sim {

SqliteFile::~SqliteFile() {
  if (db_ != nullptr) sqlite3_close(db_);
}

bool SqliteFile::Open(const std::string& path, bool writable, std::string* error) {
  const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite can hand back a handle even when opening fails; it holds the message and still has to
    // be closed. Closing null does nothing. db_ is untouched so far, so an earlier connection
    // stays in use.
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = db;
  path_ = path;
  return true;
}

bool SqliteFile::Run(const std::string& sql, const std::vector<SqlValue>& values,
                     const RowReader& row, std::string* error) {
  if (db_ == nullptr) {
    *error = "no database open";
    return false;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    *error = path_ + ": " + sqlite3_errmsg(db_);
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers its parameters from 1.
    const int index = static_cast<int>(i) + 1;
    if (values[i].is_real) {
      sqlite3_bind_double(statement, index, values[i].real);
    } else if (values[i].is_text) {
      // SQLITE_TRANSIENT makes SQLite copy the text during the call.
      sqlite3_bind_text(statement, index, values[i].text.data(),
                        static_cast<int>(values[i].text.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int64(statement, index, values[i].integer);
    }
  }
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    if (row) row(statement);
  }
  // On failure, rows already handed to the callback are not taken back.
  const bool ok = step == SQLITE_DONE;
  if (!ok) *error = path_ + ": " + sqlite3_errmsg(db_);
  sqlite3_finalize(statement);
  return ok;
}

// A failed query also gives false.
bool SqliteFile::HasTable(const std::string& table) {
  bool found = false;
  std::string ignored;
  Run("select 1 from sqlite_master where type = 'table' and name = ?", {SqlValue::Text(table)},
      [&](sqlite3_stmt*) { found = true; }, &ignored);
  return found;
}

long long SqliteFile::Integer(sqlite3_stmt* row, int column) {
  return sqlite3_column_int64(row, column);
}

double SqliteFile::Real(sqlite3_stmt* row, int column) { return sqlite3_column_double(row, column); }

std::string SqliteFile::Text(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  // A NULL cell becomes an empty string.
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

}  // namespace sim
