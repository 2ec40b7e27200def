/*
 * Turns the option and underlying rows of a trading database into the comma-separated text that
 * the market feed parses. The trading day is read first, because each option's days to expiry are
 * counted from it; the underlyings follow, and then the options that refer to them by code. Small
 * helpers force names, prices and dates into what a list line can hold. The caller's text and
 * count are set only on success.
 */
#include "InstrumentList.h"

#include <algorithm>
#include <cstdio>

#include "SqliteFile.h"
#include "qrydll/CivilTime.h"

namespace sim {
namespace {

// Limits of the feed's list.
constexpr std::size_t kMaxFeedNameBytes = 31;
constexpr double kMinFeedPrice = 0.001;
constexpr int kMinDaysToExpiry = 1;
constexpr int kMaxDaysToExpiry = 3650;

const char kUnderlyingsSql[] =
    "select s.vc_report_code, s.c_market_no, s.vc_stock_name, s.en_last_price, "
    "s.en_pre_close_price from tstockinfo s where s.vc_inter_code in "
    "(select distinct vc_target_code from toptionproperty) order by s.vc_inter_code";
// Here s is the option's own row and u that of its underlying. Both are inner joins, so an option
// that lacks either row is missing from the list and from the count.
const char kOptionsSql[] =
    "select s.vc_report_code, s.c_market_no, s.vc_stock_name, u.vc_report_code, "
    "p.en_exercise_price, p.c_warrant_type, p.l_exercise_date "
    "from toptionproperty p join tstockinfo s on s.vc_inter_code = p.vc_inter_code "
    "join tstockinfo u on u.vc_inter_code = p.vc_target_code order by s.vc_inter_code";
const char kTradingDaySql[] = "select l_init_date from tsysteminfo";

// The name as the feed may hold it, else the code.
std::string FeedName(const std::string& name, const std::string& code) {
  if (name.empty() || name.size() > kMaxFeedNameBytes) return code;
  for (char c : name) {
    // A comma would split the field. The cast matters where char is signed: bytes of 0x80 and
    // above, as in Chinese names, would otherwise be negative and be taken for control characters.
    if (static_cast<unsigned char>(c) < ' ' || c == ',' || c == '#') return code;
  }
  return name;
}

// Splits 20240320 into 2024, 3 and 20 and gives a day count meant for subtracting. A date that
// does not exist gives 0.
long long DayNumber(long long yyyymmdd) {
  qrydll::CivilTime day;
  day.year = static_cast<int>(yyyymmdd / 10000);
  day.month = static_cast<int>(yyyymmdd / 100 % 100);
  day.day = static_cast<int>(yyyymmdd % 100);
  if (!qrydll::IsValidCivilTime(day)) return 0;
  return qrydll::SecondsFromCivil(day) / 86400;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

bool BuildInstrumentList(const std::string& path, std::string* text, int* count,
                         std::string* error) {
  SqliteFile db;
  if (!db.Open(path, false, error)) return false;
  long long trading_day = 0;
  if (!db.Run(kTradingDaySql, {}, [&](sqlite3_stmt* row) { trading_day = SqliteFile::Integer(row, 0); },
              error)) {
    return false;
  }
  std::string list = "# The run's instruments, from its trading database.\n";
  bool ok = db.Run(kUnderlyingsSql, {}, [&](sqlite3_stmt* row) {
    const std::string code = SqliteFile::Text(row, 0);
    double price = SqliteFile::Real(row, 3);
    // Without a usable last price the previous close stands in, and without that the minimum: last
    // 0 and close 2.5 give 2.5.
    if (price < kMinFeedPrice) price = SqliteFile::Real(row, 4);
    if (price < kMinFeedPrice) price = kMinFeedPrice;
    list += "U," + code + "," + SqliteFile::Text(row, 1) + "," +
            FeedName(SqliteFile::Text(row, 2), code) + "," + Number(price) + "," +
            Number(kFeedVolatility) + "\n";
  }, error);
  if (!ok) return false;
  int options = 0;
  ok = db.Run(kOptionsSql, {}, [&](sqlite3_stmt* row) {
    const std::string code = SqliteFile::Text(row, 0);
    const double strike = std::max(kMinFeedPrice, SqliteFile::Real(row, 4));
    const bool put = SqliteFile::Text(row, 5) == "2";
    long long days = DayNumber(SqliteFile::Integer(row, 6)) - DayNumber(trading_day);
    // From 20240320 to 20240417 is 28 days. An option that expires on the trading day or before it
    // still gets 1.
    days = std::min<long long>(kMaxDaysToExpiry, std::max<long long>(kMinDaysToExpiry, days));
    list += std::string(put ? "P," : "C,") + code + "," + SqliteFile::Text(row, 1) + "," +
            FeedName(SqliteFile::Text(row, 2), code) + "," + SqliteFile::Text(row, 3) + "," +
            Number(strike) + "," + std::to_string(days) + "\n";
    ++options;
  }, error);
  if (!ok) return false;
  if (options == 0) {
    *error = path + " lists no options (toptionproperty is empty)";
    return false;
  }
  *text = list;
  *count = options;
  return true;
}

}  // namespace sim
