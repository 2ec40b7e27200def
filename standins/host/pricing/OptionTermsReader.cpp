/*
 * Reads the trading date and the terms of single options from an SQLite database opened read-only.
 * Open must succeed first: it begins a transaction that lasts until the destructor and prepares
 * the option query, which FindOption then reuses for each lookup. ReadTradingDate prepares and
 * finalizes its own statement. Failures return false with a text in *error, while an option that
 * does not exist is a successful call with *found false.
 */
#include "pricing/OptionTermsReader.h"

#include <sqlite3.h>

#include <climits>
#include <cstddef>

namespace host {
namespace {

// How long a read waits for a writer of the trading database to finish;
// well inside the 5000 ms the plug-in allows the whole call.
constexpr int kBusyTimeoutMs = 2000;

// A plain begin is deferred in SQLite: the first read fixes the snapshot, and later reads see the
// same state until the commit.
constexpr const char kBeginSnapshotSql[] = "begin";
constexpr const char kEndSnapshotSql[] = "commit";
constexpr const char kTradingDateSql[] = "select max(l_init_date) from tsysteminfo";
constexpr const char kOptionTermsSql[] =
    "select p.vc_target_code, p.l_exercise_date, p.en_exercise_price, p.c_warrant_type,"
    " u.en_last_price, u.en_pre_close_price"
    " from toptionproperty p left join tstockinfo u on u.vc_inter_code = p.vc_target_code"
    " where p.vc_inter_code = ?1";

// Result columns of kOptionTermsSql.
enum OptionColumn {
  // The order must match the select list of kOptionTermsSql, because these values are used as
  // column indexes.
  kTargetCode,
  kExerciseDate,
  kStrike,
  kWarrantType,
  kLastPrice,
  kClosePrice,
};

std::string TextColumn(sqlite3_stmt* statement, int column) {
  // The text is fetched before its byte count, since fetching it may convert the value and the
  // count must describe the converted form.
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// A number stored as such; NULL or text that is no number reads as 0.
double NumberColumn(sqlite3_stmt* statement, int column) {
  int type = sqlite3_column_type(statement, column);
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return 0.0;
  return sqlite3_column_double(statement, column);
}

std::int64_t IntegerColumn(sqlite3_stmt* statement, int column) {
  // A date stored as text or as a floating-point number also reads as 0, which DaysFromDateNumber
  // refuses.
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return 0;
  return sqlite3_column_int64(statement, column);
}

}  // namespace

OptionTermsReader::~OptionTermsReader() {
  // The statement goes first: sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(option_);
  if (in_snapshot_) sqlite3_exec(db_, kEndSnapshotSql, nullptr, nullptr, nullptr);
  sqlite3_close(db_);
}

std::string OptionTermsReader::LastError() const {
  return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

bool OptionTermsReader::Open(const std::string& path, std::string* error) {
  if (db_ != nullptr) {
    *error = "the database is open already";
    return false;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    *error = "cannot open the trading database '" + path + "': " +
             (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    // SQLite usually supplies a handle even when opening fails, and it has to be closed. The
    // message is copied into *error before this, as it belongs to the handle.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_exec(db_, kBeginSnapshotSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = "cannot read the trading database '" + path + "': " + LastError();
    return false;
  }
  in_snapshot_ = true;
  if (sqlite3_prepare_v2(db_, kOptionTermsSql, -1, &option_, nullptr) != SQLITE_OK) {
    *error = "cannot read the options of '" + path + "': " + LastError();
    return false;
  }
  return true;
}

bool OptionTermsReader::ReadTradingDate(std::int64_t* date, std::string* error) {
  sqlite3_stmt* statement = nullptr;
  if (db_ == nullptr ||
      sqlite3_prepare_v2(db_, kTradingDateSql, -1, &statement, nullptr) != SQLITE_OK) {
    *error = "cannot read the trading date: " + LastError();
    return false;
  }
  bool ok = false;
  int rc = sqlite3_step(statement);
  // max() over an empty table still returns one row, holding NULL, so a row alone does not prove
  // that there is a date.
  if (rc == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
    *date = sqlite3_column_int64(statement, 0);
    ok = true;
  } else if (rc == SQLITE_ROW) {
    *error = "the trading database holds no trading date (tsysteminfo.l_init_date)";
  } else {
    *error = "cannot read the trading date: " + LastError();
  }
  sqlite3_finalize(statement);
  return ok;
}

bool OptionTermsReader::FindOption(const std::string& inter_code, OptionTerms* terms,
                                   bool* found, std::string* error) {
  if (option_ == nullptr) {
    *error = "the trading database is not open";
    return false;
  }
  // The previous lookup stops at its first row and leaves the statement active; SQLite rejects a
  // new binding until it is reset.
  sqlite3_reset(option_);
  if (inter_code.size() > static_cast<std::size_t>(INT_MAX)) {
    *found = false;  // longer than any text SQLite holds
    return true;
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not depend on the
  // caller's string afterwards.
  if (sqlite3_bind_text(option_, 1, inter_code.data(), static_cast<int>(inter_code.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    *error = "cannot look up an option: " + LastError();
    return false;
  }
  int rc = sqlite3_step(option_);
  if (rc == SQLITE_DONE) {
    *found = false;
    return true;
  }
  if (rc != SQLITE_ROW) {
    *error = "cannot read the option terms: " + LastError();
    return false;
  }
  // The left join keeps an option whose underlying has no row in tstockinfo; its two prices are
  // then NULL and read as 0.
  terms->target_code = TextColumn(option_, kTargetCode);
  terms->exercise_date = IntegerColumn(option_, kExerciseDate);
  terms->strike = NumberColumn(option_, kStrike);
  terms->warrant_type = TextColumn(option_, kWarrantType);
  terms->underlying_last = NumberColumn(option_, kLastPrice);
  terms->underlying_close = NumberColumn(option_, kClosePrice);
  *found = true;
  return true;
}

}  // namespace host
