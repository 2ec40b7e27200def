/*
 * Creates SQLite files for the tests and reads or changes them with plain SQL. A test first takes
 * a path from FreshDatabasePath, then fills it with MakeDemoTradingDatabase; ExecuteSql and
 * QueryRows work on a file that already exists. Each database helper opens its own connection and
 * closes it before returning, so no handle or transaction stays open between calls.
 */
#include "DemoTradingDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "tradingdb/DemoDay.h"
#include "tradingdb/TradingSchema.h"

namespace {

const int kTradingDay = 20251201;

}  // namespace

std::string FreshDatabasePath(const std::string& name) {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  // The process id keeps test programs running at once apart. Within one process, the same name
  // wipes the folder made by the earlier call.
  const std::filesystem::path dir = std::filesystem::path(root != nullptr ? root : "/tmp") /
                                    ("mdserver-" + name + "." + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return (dir / "trading.db").string();
}

bool MakeDemoTradingDatabase(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    *error = "cannot create " + path;
    // SQLite usually hands out a handle even when opening fails, and it must be closed as well;
    // closing null does nothing.
    sqlite3_close(db);
    return false;
  }
  qrydll::Outcome outcome = tradingdb::CreateTradingSchema(db);
  // The demo day needs the tables, so it is written only once the schema has been made.
  if (outcome.ok()) outcome = tradingdb::WriteDemoDay(db, kTradingDay);
  sqlite3_close(db);
  if (!outcome.ok()) *error = "cannot write the demo day into " + path;
  return outcome.ok();
}

bool ExecuteSql(const std::string& path, const std::string& sql, std::string* error) {
  sqlite3* db = nullptr;
  // Without the create flag, a mistyped path is an error and not a new empty database.
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  char* message = nullptr;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  // sqlite3_exec sets the message; when opening failed it is still null and the text comes from
  // the handle. Both texts belong to SQLite, so they are copied into the error before the free and
  // close below.
  if (!ok) *error = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

std::vector<std::vector<std::string>> QueryRows(const std::string& path, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  // A failure to open or prepare yields no rows, the same as a query without matches, so callers
  // should check the size.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        // SQLite's text pointer lasts only until the next step, hence the copy. NULL and an empty
        // text both become "".
        row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
  }
  // The statement must go before the connection, since sqlite3_close refuses to close while one is
  // unfinalized. A null statement is allowed here.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}
