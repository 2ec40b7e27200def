/*
 * Stores one quote request within a single write transaction. The entry point opens the database,
 * begins the transaction and commits only when the inner function has checked the instrument, read
 * the clock, taken a serial number, inserted the row and written the journal entry. If one of
 * these steps fails, the rollback removes what the earlier ones wrote, so row and journal entry
 * appear together or not at all.
 */
#include "backend/QuoteRequests.h"

#include <cstdio>

#include "backend/EntrustClock.h"
#include "backend/Journal.h"
#include "backend/TradingDatabase.h"
#include "backend/TradingLayout.h"

namespace host {
namespace {

constexpr char kNotAnswered[] = "0";
constexpr char kSysIdPrefix[] = "FQ";

const char kInstrumentSql[] =
    "select 1 from tstockinfo where vc_report_code = ?1 and c_market_no = ?2";
// On an empty table max() is null and coalesce makes the first serial number 1. The number is read
// and used in the same write transaction, so no other writer can take it in between.
const char kNextSerialSql[] = "select coalesce(max(l_serial_no), 0) + 1 from tfutureoptionquote";
const char kInsertSql[] =
    "insert into tfutureoptionquote (l_serial_no, instrumentid, c_market_no, tradingday, "
    "forquotetime, forquotesysid, c_reply_flag) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

bool Post(TradingDatabase* database, const std::string& instrument_id, std::int64_t* serial,
          std::string* error) {
  {
    SqlStatement known(database, kInstrumentSql);
    known.Bind(1, instrument_id).Bind(2, std::string(kMarketFutures));
    const bool found = known.Next();
    // Next() is false at the end of the rows and on failure alike; only ok() tells an unknown
    // instrument from a database error.
    if (!known.ok()) {
      *error = known.error();
      return false;
    }
    if (!found) {
      *error = "'" + instrument_id + "' is no instrument of market " + kMarketFutures;
      return false;
    }
  }
  EntrustStamp stamp;
  if (!ReadEntrustStamp(database, &stamp, error)) return false;
  SqlStatement next(database, kNextSerialSql);
  if (!next.Next()) {
    *error = next.ok() ? "no serial number" : next.error();
    return false;
  }
  *serial = next.Integer(0);
  char day[16];
  char time[16];
  // A stamp date of 20240315 splits into 2024, 3 and 15 and becomes '2024-03-15'; below, a time of
  // 93005 becomes '09:30:05'.
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", static_cast<int>(stamp.date / 10000),
                static_cast<int>(stamp.date / 100 % 100), static_cast<int>(stamp.date % 100));
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(stamp.time / 10000),
                static_cast<int>(stamp.time / 100 % 100), static_cast<int>(stamp.time % 100));
  SqlStatement insert(database, kInsertSql);
  insert.Bind(1, *serial)
      .Bind(2, instrument_id)
      .Bind(3, std::string(kMarketFutures))
      .Bind(4, std::string(day))
      .Bind(5, std::string(time))
      .Bind(6, kSysIdPrefix + std::to_string(*serial))
      .Bind(7, std::string(kNotAnswered));
  if (!insert.Run()) {
    *error = insert.error();
    return false;
  }
  return JournalQuoteRequest(database, stamp, *serial, instrument_id, kMarketFutures, error);
}

}  // namespace

bool PostQuoteRequest(const std::string& database, const std::string& instrument_id,
                      std::int64_t* serial, std::string* error) {
  TradingDatabase db;
  if (!db.Open(database, error) || !db.Begin(error)) return false;
  if (!Post(&db, instrument_id, serial, error) || !db.Commit(error)) {
    // The serial number may have been set before the failing step, so callers may use it only
    // after true.
    db.Rollback();
    return false;
  }
  return true;
}

}  // namespace host
