/*
 * Prepares the SQLite trading database of a run in two stages. First the file is made, either
 * seeded as a demo day or copied from an existing database whose accounts are then replaced in the
 * copy. Then a session is opened on it: inside one transaction the quote flags of the run's
 * schemes are cleared, and the open quote requests are either moved out into a list with arrival
 * offsets or stamped in place with arrival times. Failures come back as false with a message in
 * the caller's error string.
 */
#include "RunDatabase.h"

#include <sqlite3.h>

#include <cstdio>

#include "SqliteFile.h"
#include "crypto/PasswordCipher.h"
#include "platform/file_system.h"
#include "platform/file_write.h"
#include "qrydll/AccountTable.h"
#include "qrydll/CivilTime.h"
#include "qrydll/DatabaseClock.h"
#include "tradingdb/DemoDay.h"
#include "tradingdb/JournalSchema.h"

namespace sim {
namespace {

// The privileged account's row type in pvuserpassword.
constexpr int kPrivilegedUserType = 5;
constexpr int kSecondsPerDay = 86400;

// Tables without which a file is no trading database for this system.
const char* const kRequiredTables[] = {
    "tstockinfo", "toptionproperty", "tcl_optstkschema", "tcl_optstkschemadetail",
    "tcl_optstkreportdetail", "tentrusts", "tentrustscombi", "tunitstock",
    "tfutureoptionquote", "pvuserpassword", "tsysteminfo",
};

// Returns false so that callers can set the message and leave in one statement.
bool Fail(std::string* error, const std::string& message) {
  *error = message;
  return false;
}

// "hh:mm:ss" of `seconds` after `now`, within the day (a time past
// midnight stays at the day's last second: the request is simply late).
std::string TimeOfDayAfter(const qrydll::CivilTime& now, int seconds) {
  int of_day = now.hour * 3600 + now.minute * 60 + now.second + seconds;
  // With now at 23:59:50 and 20 seconds to add, the sum 86410 is cut to 86399 and gives 23:59:59;
  // without the cut the hour would read 24.
  if (of_day >= kSecondsPerDay) of_day = kSecondsPerDay - 1;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", of_day / 3600, of_day / 60 % 60, of_day % 60);
  return text;
}

}  // namespace

bool SeedRunDatabase(const std::string& path, const RunSecrets& secrets, std::string* summary,
                     std::string* error) {
  tradingdb::SeedOptions options;
  options.db_path = path;
  options.user = secrets.limited_user;
  options.password = secrets.limited_password;
  options.privileged_user = secrets.privileged_user;
  options.privileged_password = secrets.privileged_password;
  options.cipher_key = secrets.cipher_key;
  const qrydll::Outcome seeded = tradingdb::SeedDemoDay(options, summary);
  if (!seeded.ok()) return Fail(error, "cannot seed the trading database: " + seeded.message);
  return true;
}

bool CopyOwnDatabase(const std::string& source, const std::string& path,
                     const RunSecrets& secrets, std::string* error) {
  if (!platform::FileExists(source)) return Fail(error, "no database " + source);
  SqliteFile from;
  if (!from.Open(source, false, error)) return false;
  // The source is checked before the target file is created, so a refused source leaves nothing at
  // the target path.
  for (const char* table : kRequiredTables) {
    if (!from.HasTable(table)) {
      return Fail(error, source + " is not a trading database: it has no table " + table);
    }
  }
  // The copy gets the run's accounts: it is its owner's only.
  if (!platform::CreatePrivateFile(path)) return Fail(error, "cannot create " + path);
  sqlite3* to = nullptr;
  if (sqlite3_open_v2(path.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it must be closed; closing a null
    // handle does nothing.
    sqlite3_close(to);
    return Fail(error, "cannot create " + path);
  }
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from.handle(), "main");
  // A page count of -1 copies the whole database in one step. Any result other than SQLITE_DONE,
  // such as a locked source, counts as a failed copy.
  bool copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
  // The backup must be finished before its target connection is closed; finishing also leaves a
  // copy error on that connection for sqlite3_errmsg.
  if (backup != nullptr) sqlite3_backup_finish(backup);
  if (!copied) {
    // The message belongs to the connection, so it is saved before the close.
    const std::string why = sqlite3_errmsg(to);
    sqlite3_close(to);
    // A partial copy is removed, so that it cannot be taken for a usable database.
    std::remove(path.c_str());
    return Fail(error, "cannot copy " + source + ": " + why);
  }
  sqlite3_close(to);

  // The copy's accounts become the run's: its own passwords are unknown
  // here, and the original keeps them.
  SqliteFile copy;
  if (!copy.Open(path, true, error)) return false;
  std::string cipher;
  // Enciphering comes before the first change to the copy's tables, so a password that cannot be
  // enciphered stops the work early. The result is what goes into pvuserpassword below.
  if (!EncryptPassword(secrets.privileged_password, secrets.cipher_key, &cipher)) {
    return Fail(error, "the run's privileged password cannot be enciphered");
  }
  qrydll::Outcome outcome = tradingdb::CreateJournalTables(copy.handle());
  if (!outcome.ok()) return Fail(error, path + ": cannot add the journal's tables: " + outcome.message);
  outcome = qrydll::CreateAccountTable(copy.handle());
  // Each step runs only if the one before succeeded, so the check after the chain reports the
  // first failure. Each account gets its own new salt.
  if (outcome.ok()) {
    outcome = qrydll::StoreAccount(copy.handle(), secrets.limited_user, secrets.limited_password,
                                   qrydll::NewPasswordSalt());
  }
  if (outcome.ok()) {
    outcome = qrydll::StoreAccount(copy.handle(), secrets.privileged_user,
                                   secrets.privileged_password, qrydll::NewPasswordSalt());
  }
  if (!outcome.ok()) return Fail(error, path + ": cannot add the run's accounts: " + outcome.message);
  // The old privileged rows go before the new one is inserted, so exactly one row of this type
  // remains. Rows of other user types are left alone.
  if (!copy.Run("delete from pvuserpassword where l_user_type = ?",
                {SqlValue::Int(kPrivilegedUserType)}, nullptr, error) ||
      !copy.Run("insert into pvuserpassword (l_user_type, vc_user_name, vc_password) "
                "values (?, ?, ?)",
                {SqlValue::Int(kPrivilegedUserType), SqlValue::Text(secrets.privileged_user),
                 SqlValue::Text(cipher)},
                nullptr, error)) {
    return false;
  }
  return true;
}

namespace {

// Opens `path`, starts a transaction and clears the quote flags of the
// run's schemes; `*unquoted` counts them.  On failure nothing is changed.
bool BeginSession(SqliteFile* db_file, const std::string& path, const SessionOpening& opening,
                  int* unquoted_count, std::string* error) {
  SqliteFile& db = *db_file;
  if (!db.Open(path, true, error)) return false;
  if (!db.Run("begin", {}, nullptr, error)) return false;
  int& unquoted = *unquoted_count;
  unquoted = 0;
  for (int scheme : opening.scheme_ids) {
    // The condition on c_quote_now skips flags already at '0'. An option shared by two schemes is
    // therefore counted once, under the first of them.
    if (!db.Run("update tcl_optstkreportdetail set c_quote_now = '0' where c_quote_now <> '0' "
                "and vc_inter_code in "
                "(select vc_inter_code from tcl_optstkschemadetail where l_schema_id = ?)",
                {SqlValue::Int(scheme)}, nullptr, error)) {
      db.Run("rollback", {}, nullptr, error);
      return false;
    }
    // sqlite3_changes reports the latest update alone, so it is added up after each scheme.
    unquoted += sqlite3_changes(db.handle());
  }
  return true;
}

}  // namespace

// Empties tfutureoptionquote into `*planned`. Both outputs are set after the commit, so a failed
// call leaves them as they were.
bool OpenTradingSession(const std::string& path, const SessionOpening& opening,
                        std::vector<PlannedRequest>* planned, std::string* summary,
                        std::string* error) {
  SqliteFile db;
  int unquoted = 0;
  if (!BeginSession(&db, path, opening, &unquoted, error)) return false;
  std::vector<PlannedRequest> requests;
  bool ok = db.Run("select instrumentid from tfutureoptionquote order by l_serial_no", {},
                   [&](sqlite3_stmt* row) {
                     PlannedRequest request;
                     request.instrument_id = SqliteFile::Text(row, 0);
                     // The number of requests gathered so far is the index of this one. With a
                     // first request at 2 s and a spacing of 20 s the offsets are 2000, 22000 and
                     // 42000 ms.
                     request.after_ms =
                         1000LL * (opening.first_request_s +
                                   static_cast<long long>(requests.size()) *
                                       opening.request_spacing_s);
                     requests.push_back(request);
                   },
                   error) &&
            db.Run("delete from tfutureoptionquote", {}, nullptr, error);
  if (!ok) {
    // The rollback writes to a string of its own, so the message of the failed statement survives.
    std::string ignored;
    db.Run("rollback", {}, nullptr, &ignored);
    return false;
  }
  if (!db.Run("commit", {}, nullptr, error)) return false;
  std::string times;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    times += (i ? ", +" : "+") + std::to_string(requests[i].after_ms / 1000) + " s";
  }
  *planned = requests;
  *summary = std::to_string(unquoted) + " option quote flags cleared for the run's schemes; " +
             std::to_string(requests.size()) + " quote requests arrive during the run at " +
             (times.empty() ? std::string("-") : times);
  return true;
}

// Keeps the requests in the table and gives each a time of day computed from the database clock,
// in serial number order.
bool OpenTradingSession(const std::string& path, const SessionOpening& opening,
                        std::string* summary, std::string* error) {
  SqliteFile db;
  int unquoted = 0;
  if (!BeginSession(&db, path, opening, &unquoted, error)) return false;
  qrydll::CivilTime now;
  const qrydll::Outcome clock = qrydll::ReadDatabaseNow(&now);
  if (!clock.ok()) {
    db.Run("rollback", {}, nullptr, error);
    return Fail(error, clock.message);
  }
  long long trading_day = 0;
  db.Run("select l_init_date from tsysteminfo", {},
         [&](sqlite3_stmt* row) { trading_day = SqliteFile::Integer(row, 0); }, error);
  char day[48];
  // The trading day is a number of the form yyyymmdd: dividing by 10000 gives the year, and the
  // remainders give month and day.
  std::snprintf(day, sizeof day, "%04lld-%02lld-%02lld", trading_day / 10000,
                trading_day / 100 % 100, trading_day % 100);
  // The serial numbers are collected before the updates start, so no row changes while the select
  // is still stepping through the table.
  std::vector<long long> requests;
  db.Run("select l_serial_no from tfutureoptionquote order by l_serial_no", {},
         [&](sqlite3_stmt* row) { requests.push_back(SqliteFile::Integer(row, 0)); }, error);
  std::string times;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    // At 10:00:00 with the default offsets the first two requests get 10:00:02 and 10:00:22.
    const std::string at = TimeOfDayAfter(
        now, opening.first_request_s + static_cast<int>(i) * opening.request_spacing_s);
    if (!db.Run("update tfutureoptionquote set tradingday = ?, forquotetime = ?, "
                "c_reply_flag = '0' where l_serial_no = ?",
                {SqlValue::Text(day), SqlValue::Text(at), SqlValue::Int(requests[i])}, nullptr,
                error)) {
      db.Run("rollback", {}, nullptr, error);
      return false;
    }
    times += (i ? ", " : "") + at;
  }
  if (!db.Run("commit", {}, nullptr, error)) return false;
  *summary = std::to_string(unquoted) + " option quote flags cleared for the run's schemes; " +
             std::to_string(requests.size()) + " quote requests arrive at " +
             (times.empty() ? std::string("-") : times);
  return true;
}

}  // namespace sim
