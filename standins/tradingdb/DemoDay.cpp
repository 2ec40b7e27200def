#include "tradingdb/DemoDay.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "crypto/PasswordCipher.h"
#include "platform/file_system.h"
#include "platform/file_write.h"
#include "qrydll/AccountTable.h"
#include "qrydll/CivilTime.h"
#include "qrydll/DatabaseClock.h"
#include "tradingdb/TradingSchema.h"

namespace tradingdb {
namespace {

using qrydll::Outcome;

constexpr int kPrivilegedUserType = 5;

// Builds a failure with the general code -1, for problems that are not mapped to an Oracle code as
// those in Insert are.
Outcome Refuse(const std::string& message) {
  Outcome outcome;
  outcome.code = -1;
  outcome.message = message;
  return outcome;
}

// One bound value of an insert.
struct Value {
  // `kind` tells Insert which one of the three fields to bind; the helpers below leave the others
  // zero or empty.
  enum Kind { kInteger, kReal, kText } kind;
  long long integer;
  double real;
  std::string text;
};
Value Int(long long v) { return {Value::kInteger, v, 0, std::string()}; }
Value Real(double v) { return {Value::kReal, 0, v, std::string()}; }
Value Text(const std::string& v) { return {Value::kText, 0, 0, v}; }

// Writes one row. Table and column names are pasted into the SQL and must come from constants in
// the code; only the values are bound. They are matched to `columns` by position, and a differing
// count fails when the statement is prepared.
Outcome Insert(sqlite3* db, const std::string& table, const std::string& columns,
               const std::vector<Value>& values) {
  std::string sql = "insert into " + table + " (" + columns + ") values (";
  for (std::size_t i = 0; i < values.size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    std::string detail = sqlite3_errmsg(db);
    return Outcome::Failure(qrydll::OracleCodeForSqlite(sqlite3_extended_errcode(db), detail),
                            detail);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1, not 0.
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
  if (sqlite3_step(statement) != SQLITE_DONE) {
    // The message is copied before sqlite3_finalize, because later calls on the connection may
    // replace it.
    std::string detail = sqlite3_errmsg(db);
    outcome = Outcome::Failure(qrydll::OracleCodeForSqlite(sqlite3_extended_errcode(db), detail),
                               table + ": " + detail);
  }
  sqlite3_finalize(statement);
  return outcome;
}

// One row describes an underlying and the rule by which its options are generated: strike spacing,
// price step, contract size and expiry day.
struct Underlying {
  int market;
  const char* inter_code;
  const char* name;         // GBK
  const char* option_name;  // prefix of the options' names
  char stock_type;
  double price;
  double strike_step;
  int ticks_per_unit;       // 1 / price step of the options
  int multiple;
  int expiry_weekday;       // 0 Sunday ... 6 Saturday
  int expiry_week;          // the n-th such weekday of the month
  const char* stockholder;
  const char* seat;
};

// For 510050 the option price step is 1/10000 = 0.0001 and expiry is the fourth Wednesday; for
// 000300 they are 1/5 = 0.2 and the third Friday.
const Underlying kUnderlyings[] = {
    {1, "510050", "50ETF", "50ETF", 'J', 2.5, 0.1, 10000, 10000, 3, 4, "A100000001", "10001"},
    {2, "159919", "300ETF", "300ETF", 'J', 3.9, 0.1, 10000, 10000, 3, 4, "0100000001", "200001"},
    {7, "000300", "沪深300", "沪深300", 'Z', 3900, 100, 5, 100, 5, 3, "00100001", "0001"},
};
// An odd count puts the middle strike at the underlying's price, with as many strikes below as
// above.
constexpr int kStrikesPerMonth = 5;
constexpr int kMonths = 2;

int Weekday(int year, int month, int day) {
  qrydll::CivilTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  long long days = qrydll::SecondsFromCivil(t) / 86400;
  // Day 0 gives 4, Thursday, and day 1 gives 5, Friday. Adding 7 keeps the remainder of a negative
  // day count from going below zero.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

// The n-th `weekday` of the month as yyyymmdd.
int ExpiryDate(int year, int month, int weekday, int week) {
  // June 2024 begins on a Saturday (6). Its third Friday is 1 + (5 - 6 + 7) % 7 + 14 = 21, giving
  // 20240621. Up to week 4 the day is at most 28, so it exists in every month. Holidays are not
  // considered.
  int first = Weekday(year, month, 1);
  int day = 1 + (weekday - first + 7) % 7 + 7 * (week - 1);
  return year * 10000 + month * 100 + day;
}

// Takes steps per unit rather than the step itself, as 5 is exact in binary and 0.2 is not. With
// 1000 steps, 2.3337 becomes 2.334.
double RoundToGrid(double price, int ticks_per_unit) {
  return static_cast<double>(std::llround(price * ticks_per_unit)) / ticks_per_unit;
}

// Market 7 shows the strike as a whole number, 3900 as "3900"; the others show thousandths, 2.5 as
// "2500". Rounding keeps a product just below 2300 from being cut to 2299.
std::string StrikeText(const Underlying& u, double strike) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld",
                static_cast<long long>(std::llround(u.market == 7 ? strike : strike * 1000)));
  return text;
}

// Writes the underlying, its account row and its 20 options, and appends each option code to
// `option_codes`. The order is month, then strike from low to high, then call before put, so an
// option's index is 10 * (rank - 1) + 2 * k + put.
Outcome WriteUnderlying(sqlite3* db, const Underlying& u, int trading_day, int* option_counter,
                        std::vector<std::string>* option_codes) {
  const double tick = 1.0 / u.ticks_per_unit;
  // The underlying has a price step of its own; `tick` applies to its options only.
  const double target_tick = u.market == 7 ? 0.2 : 0.001;
  // The price limits lie 10% either side of the price, on the underlying's own grid: 2.5 gives
  // 2.75 and 2.25, and 3900 gives 4290 and 3510.
  Outcome outcome = Insert(
      db, "tstockinfo",
      "vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, c_stop_flag, "
      "en_last_price, en_pre_close_price, en_uplimited_price, en_downlimited_price, en_price_step",
      {Text(u.inter_code), Text(u.inter_code), Text(u.name), Text(std::to_string(u.market)),
       Text(std::string(1, u.stock_type)), Text("2"), Real(u.price), Real(u.price),
       Real(RoundToGrid(u.price * 1.1, u.market == 7 ? 5 : 1000)),
       Real(RoundToGrid(u.price * 0.9, u.market == 7 ? 5 : 1000)), Real(target_tick)});
  if (!outcome.ok()) return outcome;
  // The schemes and positions written later use the same combination and stockholder, so these
  // values must agree across the tables.
  outcome = Insert(db, "tcl_vexaaccount",
                   "vc_inter_code, c_market_no, l_fund_id, l_asset_id, l_basecombi_id, "
                   "vc_stockholder_id, vc_seat_no",
                   {Text(u.inter_code), Text(std::to_string(u.market)), Int(kDemoFundId),
                    Int(kDemoAssetId), Int(DemoCombiId(u.market)), Text(u.stockholder),
                    Text(u.seat)});
  if (!outcome.ok()) return outcome;

  int year = trading_day / 10000;
  int month = trading_day / 100 % 100;
  // An expiry on the trading day itself still counts. On 20240624 the third Friday (20240621) has
  // passed, so market 7 starts with July, while the fourth Wednesday (20240626) keeps June for the
  // others.
  if (ExpiryDate(year, month, u.expiry_weekday, u.expiry_week) < trading_day) {
    // December gives 12 % 12 + 1 = 1, and the year moves on with it.
    month = month % 12 + 1;
    if (month == 1) ++year;
  }
  for (int rank = 1; rank <= kMonths; ++rank) {
    const int expiry = ExpiryDate(year, month, u.expiry_weekday, u.expiry_week);
    for (int k = 0; k < kStrikesPerMonth; ++k) {
      // `k` runs from 0 to 4 and the offset from -2 to +2 steps: 2.3 to 2.7 around 2.5, and 3700
      // to 4100 around 3900. Rounding to thousandths removes the residue of adding multiples of
      // 0.1.
      const double strike =
          RoundToGrid(u.price + (k - kStrikesPerMonth / 2) * u.strike_step, 1000);
      for (int put = 0; put <= 1; ++put) {
        // Intrinsic value is what exercise at the current price would yield, never below zero.
        const double intrinsic = put ? std::max(strike - u.price, 0.0) : std::max(u.price - strike, 0.0);
        const double distance = std::fabs(u.price - strike) / u.price;
        // Time value is 2% of the price in the first month and 3% in the second, shrinking away
        // from the money. For the first 2.3 call on 2.5 the distance is 0.08, so it is 0.05 * (1 -
        // 0.32) = 0.034, and with 0.2 intrinsic the price is 0.234. The cap of 0.8 keeps at least
        // a fifth of it, so no option is priced at zero.
        const double time_value = u.price * 0.01 * (1 + rank) * (1 - std::min(0.8, distance * 4));
        const double last = RoundToGrid(intrinsic + time_value, u.ticks_per_unit);
        const double up = RoundToGrid(last + u.price * 0.1, u.ticks_per_unit);
        // The band is a tenth of the underlying's price, which often exceeds the option's own:
        // 0.234 - 0.25 is negative, so the lower limit becomes one tick.
        const double down = std::max(tick, RoundToGrid(last - u.price * 0.1, u.ticks_per_unit));
        char month_text[8];
        std::snprintf(month_text, sizeof month_text, "%02d%02d", year % 100, month);
        std::string code;
        if (u.market == 7) {
          // Month, side and strike make the code unique, as in "IO2406-C-3700", so market 7 does
          // not use the counter.
          code = std::string("IO") + month_text + (put ? "-P-" : "-C-") + StrikeText(u, strike);
        } else {
          char number[16];
          // The counter runs on across underlyings: market 1 gets 10000001 to 10000020 and market
          // 2 continues with 90000021 to 90000040.
          std::snprintf(number, sizeof number, "%d%07d", u.market == 1 ? 1 : 9, ++*option_counter);
          code = number;
        }
        const std::string name = std::string(u.option_name) + (put ? "沽" : "购") +
                                 std::to_string(month) + "月" + StrikeText(u, strike);
        outcome = Insert(
            db, "tstockinfo",
            "vc_inter_code, vc_report_code, vc_stock_name, c_market_no, c_stock_type, "
            "c_stop_flag, en_last_price, en_pre_close_price, en_uplimited_price, "
            "en_downlimited_price, en_price_step",
            {Text(code), Text(code), Text(name), Text(std::to_string(u.market)),
             Text(put ? ")" : "("), Text("2"), Real(last), Real(last), Real(up), Real(down),
             Real(tick)});
        if (!outcome.ok()) return outcome;
        // Call and put are coded differently in the two tables: "(" and ")" in tstockinfo, "1" and
        // "2" here.
        outcome = Insert(db, "toptionproperty",
                         "vc_inter_code, vc_target_code, l_exercise_date, en_exercise_price, "
                         "c_warrant_type, l_multiple",
                         {Text(code), Text(u.inter_code), Int(expiry), Real(strike),
                          Text(put ? "2" : "1"), Int(u.multiple)});
        if (!outcome.ok()) return outcome;
        outcome = Insert(db, "tcl_optstkreportdetail", "vc_inter_code, c_quote_now",
                         {Text(code), Text("1")});
        if (!outcome.ok()) return outcome;
        // These 27 values are bound by position, so the loops below must keep the order of the
        // column list: buy prices, buy amounts, sale prices, sale amounts, time.
        std::vector<Value> quote = {Text(code), Text(std::to_string(u.market)), Real(last),
                                    Real(last), Real(up), Real(down)};
        for (int level = 1; level <= 5; ++level) {
          // Buy prices step down from the last price, 0.2339 to 0.2335 for 0.234. For a very cheap
          // option several levels may stop at the same one-tick floor.
          quote.push_back(Real(std::max(tick, RoundToGrid(last - level * tick, u.ticks_per_unit))));
        }
        for (int level = 1; level <= 5; ++level) quote.push_back(Int(10 * level));
        for (int level = 1; level <= 5; ++level) {
          // Sale prices step up from the last price, so the best sale lies above the best buy.
          quote.push_back(Real(RoundToGrid(last + level * tick, u.ticks_per_unit)));
        }
        for (int level = 1; level <= 5; ++level) quote.push_back(Int(10 * level));
        quote.push_back(Int(93000));
        outcome = Insert(db, "tmarketquote",
                         "vc_report_code, c_market_no, en_last_price, en_pre_close_price, "
                         "en_uplimited_price, en_downlimited_price, en_buy_price1, en_buy_price2, "
                         "en_buy_price3, en_buy_price4, en_buy_price5, l_buy_amount1, "
                         "l_buy_amount2, l_buy_amount3, l_buy_amount4, l_buy_amount5, "
                         "en_sale_price1, en_sale_price2, en_sale_price3, en_sale_price4, "
                         "en_sale_price5, l_sale_amount1, l_sale_amount2, l_sale_amount3, "
                         "l_sale_amount4, l_sale_amount5, l_update_time",
                         quote);
        if (!outcome.ok()) return outcome;
        // The code is added only after all rows of the option are written.
        option_codes->push_back(code);
      }
    }
    month = month % 12 + 1;
    if (month == 1) ++year;
  }
  return Outcome::Success();
}

// Strategies 1 to 3 everywhere; 4 (quote-request answers) on "7" only.
int LastStrategy(const Underlying& u) { return u.market == 7 ? 4 : 3; }

// Indexed by market number, with empty places for numbers the demo does not use. A market above 7
// needs a longer array.
const char* const kMarketNames[] = {"", "上交所", "深交所", "", "", "", "", "中金所"};
const char* const kStrategyNames[] = {"", "收集", "价格修正", "比例修正", "询价回应"};

// Writes one scheme for each strategy of the underlying and lists every one of its options as an
// open detail of each scheme.
Outcome WriteSchemes(sqlite3* db, const Underlying& u, const std::vector<std::string>& codes) {
  const int last_strategy = LastStrategy(u);
  for (int strategy = 1; strategy <= last_strategy; ++strategy) {
    // The id joins market and strategy: 101 to 103, 201 to 203 and 701 to 704. It stays unique
    // while strategies are below 100.
    const int scheme = u.market * 100 + strategy;
    Outcome outcome = Insert(
        db, "tcl_optstkschema",
        "l_schema_id, vc_schema_name, c_market_no, l_run_strategy, l_fund_id, l_asset_id, "
        "l_basecombi_id, vc_stockholder_id, vc_seat_no, l_operator_no",
        {Int(scheme), Text(std::string(kMarketNames[u.market]) + kStrategyNames[strategy] + "做市"),
         Text(std::to_string(u.market)), Int(strategy), Int(kDemoFundId), Int(kDemoAssetId),
         Int(DemoCombiId(u.market)), Text(u.stockholder), Text(u.seat), Int(kDemoOperatorNo)});
    if (!outcome.ok()) return outcome;
    for (const std::string& code : codes) {
      outcome = Insert(db, "tcl_optstkschemadetail", "l_schema_id, vc_inter_code, c_open_flag",
                       {Int(scheme), Text(code), Text("1")});
      if (!outcome.ok()) return outcome;
    }
  }
  return Outcome::Success();
}

// A long and a short position in the first option (the nearest month's
// lowest strike call), and a long one in its put.
Outcome WritePositions(sqlite3* db, const Underlying& u, const std::vector<std::string>& codes) {
  struct Position {
    std::size_t option;
    const char* flag;
    int current;
    int frozen;
  };
  // `option` is an index into `codes`: 0 is the call and 1 the put of the same strike and month,
  // so at least two codes are needed. Flag "g" marks a long position and "h" a short one; 5 of the
  // 20 long calls are frozen.
  const Position positions[] = {{0, "g", 20, 5}, {0, "h", 10, 0}, {1, "g", 8, 0}};
  for (const Position& p : positions) {
    Outcome outcome = Insert(db, "tunitstock",
                             "l_basecombi_id, vc_inter_code, c_position_flag, l_fund_id, "
                             "l_asset_id, vc_stockholder_id, l_current_amount, l_frozen_amount, "
                             "l_unfrozen_amount",
                             {Int(DemoCombiId(u.market)), Text(codes[p.option]), Text(p.flag),
                              Int(kDemoFundId), Int(kDemoAssetId), Text(u.stockholder),
                              Int(p.current), Int(p.frozen), Int(0)});
    if (!outcome.ok()) return outcome;
  }
  return Outcome::Success();
}

// Writes two unanswered requests. The market is fixed to "7", so `codes` must be the options of
// that underlying.
Outcome WriteQuoteRequests(sqlite3* db, int trading_day, const std::vector<std::string>& codes) {
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", trading_day / 10000, trading_day / 100 % 100,
                trading_day % 100);
  const char* const times[] = {"09:30:00", "09:31:00"};
  for (int i = 0; i < 2; ++i) {
    Outcome outcome = Insert(db, "tfutureoptionquote",
                             "l_serial_no, instrumentid, c_market_no, tradingday, forquotetime, "
                             "forquotesysid, c_reply_flag",
                             {Int(i + 1), Text(codes[static_cast<std::size_t>(2 * i + 4)]), Text("7"),
                              Text(day), Text(times[i]), Text("FQ" + std::to_string(i + 1)),
                              Text("0")});
    if (!outcome.ok()) return outcome;
  }
  return Outcome::Success();
}

Outcome Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // SQLite allocates the message, so it is copied first and then released with sqlite3_free.
    std::string detail = error ? error : "";
    sqlite3_free(error);
    return Refuse(detail);
  }
  return Outcome::Success();
}

// The privileged account's cipher and plain password, each made from the
// other when only one is given; both given must agree.
Outcome PrivilegedSecrets(const SeedOptions& options, std::string* cipher, std::string* plain) {
  const std::string key = options.cipher_key.empty() ? DefaultPasswordKey() : options.cipher_key;
  // A given cipher takes precedence: the plain password is recovered from it, and a plain one
  // given as well serves only as a check.
  if (!options.privileged_password_cipher.empty()) {
    *cipher = options.privileged_password_cipher;
    if (!DecryptPassword(*cipher, key, plain)) {
      return Refuse("--privileged-password-cipher must be 32 hexadecimal digits");
    }
    if (!options.privileged_password.empty() && *plain != options.privileged_password) {
      return Refuse("--privileged-password-cipher does not encipher the --privileged-password-env password");
    }
    return Outcome::Success();
  }
  *plain = options.privileged_password;
  if (!EncryptPassword(*plain, key, cipher)) {
    return Refuse("the privileged password cannot be enciphered (at most 16 characters)");
  }
  return Outcome::Success();
}

}  // namespace

// Gives 1001, 1002 and 1007 for the three markets, one combination for each.
int DemoCombiId(int market) { return 1000 + market; }

// Fills tables that must already exist and stops at the first failure. It neither begins nor
// commits, so rows written before a failure stay pending until the caller rolls back.
Outcome WriteDemoDay(sqlite3* db, int trading_day) {
  Outcome outcome = Insert(db, "tsysteminfo", "l_init_date, vc_system_name",
                           {Int(trading_day), Text("Vexa demo")});
  if (!outcome.ok()) return outcome;
  outcome = Insert(db, "\"v$instance\"", "version, instance_name, host_name",
                   {Text(kServerVersion), Text("vexa"), Text("localhost")});
  if (!outcome.ok()) return outcome;
  // Declared outside the loop so that option numbers do not start again with each underlying.
  int option_counter = 0;
  for (const Underlying& u : kUnderlyings) {
    // A fresh list for each underlying keeps its schemes and positions to its own options.
    std::vector<std::string> codes;
    outcome = WriteUnderlying(db, u, trading_day, &option_counter, &codes);
    if (!outcome.ok()) return outcome;
    outcome = WriteSchemes(db, u, codes);
    if (!outcome.ok()) return outcome;
    outcome = WritePositions(db, u, codes);
    if (!outcome.ok()) return outcome;
    if (u.market == 7) {
      outcome = WriteQuoteRequests(db, trading_day, codes);
      if (!outcome.ok()) return outcome;
    }
  }
  return Outcome::Success();
}

Outcome SeedDemoDay(const SeedOptions& options, std::string* summary) {
  int trading_day = options.trading_day;
  if (trading_day == 0) {
    qrydll::CivilTime now;
    Outcome clock = qrydll::ReadDatabaseNow(&now);
    if (!clock.ok()) return clock;
    trading_day = qrydll::TradingDayNumber(now);
  }
  std::string cipher, plain;
  if (!options.privileged_user.empty()) {
    Outcome secrets = PrivilegedSecrets(options, &cipher, &plain);
    if (!secrets.ok()) return secrets;
  }
  if (platform::FileExists(options.db_path)) {
    if (!options.replace) return Refuse(options.db_path + " exists (use --replace)");
    if (std::remove(options.db_path.c_str()) != 0) {
      return Refuse(options.db_path + " cannot be replaced");
    }
  }
  // The day holds account hashes and the privileged cipher text: the file
  // is its owner's only, and so are SQLite's journals, which take its mode.
  if (!platform::CreatePrivateFile(options.db_path)) {
    return Refuse(options.db_path + " cannot be created");
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(options.db_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    std::string detail = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return Refuse(options.db_path + ": " + detail);
  }
  Outcome outcome = Exec(db, "begin");
  if (outcome.ok()) outcome = CreateTradingSchema(db);
  if (outcome.ok()) outcome = WriteDemoDay(db, trading_day);
  if (outcome.ok() && !options.user.empty()) {
    outcome = qrydll::StoreAccount(db, options.user, options.password, qrydll::NewPasswordSalt());
  }
  if (outcome.ok() && !options.privileged_user.empty()) {
    outcome = Insert(db, "pvuserpassword", "l_user_type, vc_user_name, vc_password",
                     {Int(kPrivilegedUserType), Text(options.privileged_user), Text(cipher)});
    if (outcome.ok()) {
      outcome = qrydll::StoreAccount(db, options.privileged_user, plain, qrydll::NewPasswordSalt());
    }
  }
  if (outcome.ok()) outcome = Exec(db, "commit");
  sqlite3_close(db);
  if (!outcome.ok()) {
    std::remove(options.db_path.c_str());
    return outcome;
  }
  const int underlyings = static_cast<int>(sizeof kUnderlyings / sizeof kUnderlyings[0]);
  int schemes = 0;
  for (const Underlying& u : kUnderlyings) schemes += LastStrategy(u);
  *summary = options.db_path + ": trading day " + std::to_string(trading_day) + ", " +
             std::to_string(underlyings) + " underlyings, " +
             std::to_string(underlyings * kMonths * kStrikesPerMonth * 2) + " options, " +
             std::to_string(schemes) + " schemes";
  if (options.user.empty()) *summary += ", no limited account";
  if (options.privileged_user.empty()) *summary += ", no privileged account";
  return Outcome::Success();
}

}  // namespace tradingdb
