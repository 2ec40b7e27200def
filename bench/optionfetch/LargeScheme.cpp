/*
 * Builds an SQLite trading database filled with synthetic option schemes. Creation opens the file
 * and runs everything in one transaction: the schema, the system and underlying rows, the schemes
 * with their options, then the account. Prices, strikes and limits are computed from a small table
 * of underlyings and expiry dates, so the same shapes give the same market rows. Each step returns
 * an Outcome, and the first failure ends the run.
 */
#include "LargeScheme.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "qrydll/AccountTable.h"
#include "tradingdb/TradingSchema.h"

namespace optionfetch {

// One day before the first of kExpiryDates, so no option written here has expired at this moment.
const char kLargeSchemeNow[] = "2026-12-22 10:30:00";

namespace {

using qrydll::Outcome;

constexpr int kCombiId = 1001;
constexpr int kFundId = 1;
constexpr int kAssetId = 11;
constexpr int kOperatorNo = 1;
constexpr int kRunStrategy = 2;  // price modifier
const char kStockholder[] = "A100000001";
const char kSeat[] = "10001";
constexpr double kOptionTick = 0.0001;
// The reciprocal of kOptionTick, as RoundTo takes it; the two must change together, or prices
// would fall off the tick written to en_price_step.
constexpr int kOptionTicksPerUnit = 10000;
constexpr int kMultiple = 10000;

struct Underlying {
  const char* inter_code;
  const char* name;  // GBK
  double price;
};

// Needs exactly kLargeSchemeUnderlyings entries: a missing one would be zero-filled, and Text
// would then build a string from a null pointer.
const Underlying kUnderlyings[kLargeSchemeUnderlyings] = {
    {"510050", "50ETF", 2.5}, {"510300", "300ETF", 3.9}, {"510500", "500ETF", 5.8},
    {"588000", "科创50", 1.0}, {"510180", "180ETF", 3.2},
};

// Fourth Wednesdays on and after the trading day; c_month_type 1 to 4.
const int kExpiryDates[kLargeSchemeMonths] = {20261223, 20270127, 20270324, 20270623};

// One bound value of an insert.
struct Value {
  // Selects which one of the three fields below Insert binds; the other two stay zero or empty.
  enum Kind { kInteger, kReal, kText } kind;
  long long integer;
  double real;
  std::string text;
};
Value Int(long long v) { return {Value::kInteger, v, 0, std::string()}; }
Value Real(double v) { return {Value::kReal, 0, v, std::string()}; }
Value Text(const std::string& v) { return {Value::kText, 0, 0, v}; }

// A failure with the general code -1, for errors that are not mapped from an SQLite code.
Outcome Refuse(const std::string& message) {
  Outcome outcome;
  outcome.code = -1;
  outcome.message = message;
  return outcome;
}

// Reads the connection's latest error, so it must run before any other call on `db` replaces that
// error.
Outcome SqliteFailure(sqlite3* db, const std::string& where) {
  const std::string detail = where + ": " + sqlite3_errmsg(db);
  return Outcome::Failure(qrydll::OracleCodeForSqlite(sqlite3_extended_errcode(db), detail), detail);
}

// Values go in the order of `columns` and must match them in number, or the prepare fails. Only
// values are bound; table and column names are pasted into the SQL, three values giving "values
// (?, ?, ?)".
Outcome Insert(sqlite3* db, const std::string& table, const std::string& columns,
               const std::vector<Value>& values) {
  std::string sql = "insert into " + table + " (" + columns + ") values (";
  for (std::size_t i = 0; i < values.size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    return SqliteFailure(db, table);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers its parameters from 1.
    const int index = static_cast<int>(i) + 1;
    const Value& value = values[i];
    if (value.kind == Value::kInteger) {
      sqlite3_bind_int64(statement, index, value.integer);
    } else if (value.kind == Value::kReal) {
      sqlite3_bind_double(statement, index, value.real);
    } else {
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
      sqlite3_bind_text(statement, index, value.text.data(), static_cast<int>(value.text.size()),
                        SQLITE_TRANSIENT);
    }
  }
  Outcome outcome;
  // An insert yields no rows, so SQLITE_DONE is its only success. The error is read before the
  // finalize below.
  if (sqlite3_step(statement) != SQLITE_DONE) outcome = SqliteFailure(db, table);
  // Runs on failure too: an unfinalized statement would keep sqlite3_close from closing the
  // connection.
  sqlite3_finalize(statement);
  return outcome;
}

Outcome Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string detail = std::string(sql) + ": " + (error != nullptr ? error : "failed");
    // The message is SQLite's allocation, already copied into `detail`; freeing null does nothing.
    sqlite3_free(error);
    return Refuse(detail);
  }
  return Outcome::Success();
}

// `units` is the number of steps in 1.0: with 1000, 1.2346 becomes 1234.6, then 1235, then 1.235.
double RoundTo(double value, int units) {
  return static_cast<double>(std::llround(value * units)) / units;
}

// The price limits lie 10% either side of the price: 2.5 gives 2.75 and 2.25.
Outcome WriteUnderlying(sqlite3* db, const Underlying& u) {
  Outcome outcome = Insert(
      db, "tstockinfo",
      "vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, c_stop_flag, "
      "en_last_price, en_pre_close_price, en_uplimited_price, en_downlimited_price, en_price_step",
      {Text(u.inter_code), Text(u.inter_code), Text(u.name), Text("1"), Text("J"), Text("2"),
       Real(u.price), Real(u.price), Real(RoundTo(u.price * 1.1, 1000)),
       Real(RoundTo(u.price * 0.9, 1000)), Real(0.001)});
  if (!outcome.ok()) return outcome;
  return Insert(db, "tcl_vexaaccount",
                "vc_inter_code, c_market_no, l_fund_id, l_asset_id, l_basecombi_id, "
                "vc_stockholder_id, vc_seat_no",
                {Text(u.inter_code), Text("1"), Int(kFundId), Int(kAssetId), Int(kCombiId),
                 Text(kStockholder), Text(kSeat)});
}

// One option: its instrument (trading, priced inside its limits, or not
// traded yet), its properties and its place in the scheme.
// The strikes of a month span 0.76 to 1.26 of the underlying's price.
constexpr double kLowestStrikeRatio = 0.76;
// The top of the span is not reached, as the index ends at strikes - 1: ten strikes end at 0.76 +
// 0.45 = 1.21.
constexpr double kStrikeSpanRatio = 0.5;

// `month` indexes kExpiryDates from 0. The instrument and its properties are written once, even
// when two schemes list the option.
Outcome WriteOption(sqlite3* db, int schemeId, int twinSchemeId, const Underlying& u, int month,
                    int strikeIndex, int strikes, bool put, const std::string& code) {
  // At price 2.5, index 5 of 10 strikes gives the ratio 1.01 and the strike 2.525.
  const double strike =
      RoundTo(u.price * (kLowestStrikeRatio + kStrikeSpanRatio * strikeIndex / strikes), 1000);
  const double intrinsic = put ? std::max(strike - u.price, 0.0) : std::max(u.price - strike, 0.0);
  const double distance = std::fabs(u.price - strike) / u.price;
  // Time value grows with the month and shrinks away from the money, down to a fifth. For strike
  // 2.525 at price 2.5 in month 0 the distance is 0.01, giving 0.05 * 0.96 = 0.048; the put adds
  // 0.025 intrinsic, so its fair price is 0.073.
  const double timeValue =
      std::max(0.001, u.price * 0.01 * (2 + month) * (1 - std::min(0.8, distance * 4)));
  const double fair = RoundTo(intrinsic + timeValue, kOptionTicksPerUnit);
  const double up = RoundTo(fair + u.price * 0.1, kOptionTicksPerUnit);
  // Cheap options would get a negative lower limit (0.073 - 0.25), so it stops at one tick.
  const double down = std::max(kOptionTick, RoundTo(fair - u.price * 0.1, kOptionTicksPerUnit));
  // The farthest strikes of the last month have not traded today.
  const bool untraded = month == kLargeSchemeMonths - 1 &&
                        (strikeIndex == 0 || strikeIndex == strikes - 1);
  // An untraded option has last price 0 but keeps its fair value as previous close, and its limits
  // are still set around that value.
  const double last = untraded ? 0.0 : fair;

  Outcome outcome = Insert(
      db, "tstockinfo",
      "vc_inter_code, vc_report_code, c_market_no, c_stock_type, c_stop_flag, en_last_price, "
      "en_pre_close_price, en_uplimited_price, en_downlimited_price, en_price_step",
      {Text(code), Text(code), Text("1"), Text(put ? ")" : "("), Text("2"), Real(last), Real(fair),
       Real(up), Real(down), Real(kOptionTick)});
  if (!outcome.ok()) return outcome;
  outcome = Insert(db, "toptionproperty",
                   "vc_inter_code, vc_target_code, l_exercise_date, en_exercise_price, "
                   "c_warrant_type, l_multiple",
                   {Text(code), Text(u.inter_code), Int(kExpiryDates[month]), Real(strike),
                    Text(put ? "2" : "1"), Int(kMultiple)});
  if (!outcome.ok()) return outcome;
  // An id of 0 means there is no such scheme; twins share every option.
  for (int scheme : {schemeId, twinSchemeId}) {
    if (scheme == 0) continue;
    outcome = Insert(db, "tcl_optstkschemadetail", "l_schema_id, vc_inter_code, c_open_flag",
                     {Int(scheme), Text(code), Text("1")});
    if (!outcome.ok()) return outcome;
  }
  return outcome;
}

Outcome WriteScheme(sqlite3* db, int schemeId) {
  return Insert(db, "tcl_optstkschema",
                "l_schema_id, vc_schema_name, c_market_no, l_run_strategy, l_fund_id, "
                "l_asset_id, l_basecombi_id, vc_stockholder_id, vc_seat_no, l_operator_no",
                {Int(schemeId), Text("上交所价格修正做市"), Text("1"), Int(kRunStrategy),
                 Int(kFundId), Int(kAssetId), Int(kCombiId), Text(kStockholder), Text(kSeat),
                 Int(kOperatorNo)});
}

}  // namespace

// The twin id 0 makes this a single scheme without a twin.
Outcome WriteLargeScheme(sqlite3* db, int schemeId) {
  const LargeSchemeShape shape{schemeId, kLargeSchemeOptions, 0};
  return WriteLargeSchemes(db, &shape, 1);
}

// Opens no transaction itself: after a failure the rows already written remain unless the caller
// rolls back.
Outcome WriteLargeSchemes(sqlite3* db, const LargeSchemeShape* shapes, int count) {
  Outcome outcome = Insert(db, "tsysteminfo", "l_init_date, vc_system_name",
                           {Int(kLargeSchemeTradingDay), Text("Vexa bench")});
  if (!outcome.ok()) return outcome;
  for (const Underlying& u : kUnderlyings) {
    outcome = WriteUnderlying(db, u);
    if (!outcome.ok()) return outcome;
  }
  // Counts across all shapes, so no two schemes' options share a code; the first is 10000001.
  int serial = 0;
  for (const LargeSchemeShape* shape = shapes; shape != shapes + count; ++shape) {
    // Integer division drops the remainder: with 40 options per strike step, 1050 options give 26
    // strikes and 1040 options written.
    const int strikes = shape->options / (kLargeSchemeUnderlyings * kLargeSchemeMonths * 2);
    if (strikes < 1) return Refuse("a scheme of fewer than 40 options");
    for (int scheme : {shape->scheme_id, shape->twin_scheme_id}) {
      if (scheme == 0) continue;
      outcome = WriteScheme(db, scheme);
      if (!outcome.ok()) return outcome;
    }
    for (const Underlying& u : kUnderlyings) {
      for (int month = 0; month < kLargeSchemeMonths; ++month) {
        for (int strike = 0; strike < strikes; ++strike) {
          for (int put = 0; put <= 1; ++put) {
            char code[16];
            std::snprintf(code, sizeof code, "1000%04d", ++serial);
            outcome = WriteOption(db, shape->scheme_id, shape->twin_scheme_id, u, month, strike,
                                  strikes, put != 0, code);
            if (!outcome.ok()) return outcome;
          }
        }
      }
    }
  }
  return Outcome::Success();
}

Outcome CreateLargeSchemeDatabase(const std::string& path, int schemeId, const std::string& user,
                                  const std::string& password) {
  const LargeSchemeShape shape{schemeId, kLargeSchemeOptions, 0};
  return CreateLargeSchemesDatabase(path, &shape, 1, user, password);
}

Outcome CreateLargeSchemesDatabase(const std::string& path, const LargeSchemeShape* shapes,
                                   int count, const std::string& user,
                                   const std::string& password) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string detail = path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    // SQLite may hand back a connection even when opening fails, and it must be closed; the
    // message is copied first because it belongs to that connection.
    sqlite3_close(db);
    return Refuse(detail);
  }
  // One transaction spares a separate commit for each of the many inserts.
  Outcome outcome = Exec(db, "begin");
  if (outcome.ok()) outcome = tradingdb::CreateTradingSchema(db);
  if (outcome.ok()) outcome = WriteLargeSchemes(db, shapes, count);
  if (outcome.ok()) outcome = qrydll::StoreAccount(db, user, password, qrydll::NewPasswordSalt());
  if (outcome.ok()) outcome = Exec(db, "commit");
  // If a step failed before the commit, closing rolls the open transaction back; the file itself
  // stays on disk.
  sqlite3_close(db);
  return outcome;
}

}  // namespace optionfetch
