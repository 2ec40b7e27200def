/*
 * Derives an order's stamp from the query library's clock. Both readers go through ReadNow, which
 * joins whole seconds from that clock to a millisecond part found separately. ReadEntrustStamp
 * then asks the database for the trading date and falls back on the clock's own day.
 */
#include "backend/EntrustClock.h"

#include "platform/clock.h"
#include "platform/environment.h"
#include "qrydll/DatabaseClock.h"

namespace host {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;

// A non-empty fixed clock gives 0, so that setting alone decides the stamp; otherwise 1234567
// microseconds give 1234 ms, of which 234 remain.
std::int64_t MillisecondOfSecond() {
  std::string fixed;
  if (platform::ReadEnvironmentVariable(qrydll::kNowVariable, &fixed) && !fixed.empty()) return 0;
  return platform::CurrentClock()->NowMicros() / 1000 % kMsPerSecond;
}

// 09:30:15 with 250 ms becomes 34215 * 1000 + 250 = 34215250.
bool ReadNow(qrydll::CivilTime* now, std::int64_t* time_ms, std::string* error) {
  const std::int64_t ms = MillisecondOfSecond();
  const qrydll::Outcome clock = qrydll::ReadDatabaseNow(now);
  if (!clock.ok()) {
    *error = clock.message;
    return false;
  }
  *time_ms = (now->hour * 3600LL + now->minute * 60LL + now->second) * kMsPerSecond + ms;
  return true;
}

}  // namespace

bool ReadTimeOfDayMs(std::int64_t* time_ms, std::string* error) {
  qrydll::CivilTime now;
  return ReadNow(&now, time_ms, error);
}

bool ReadEntrustStamp(TradingDatabase* database, EntrustStamp* stamp, std::string* error) {
  qrydll::CivilTime now;
  if (!ReadNow(&now, &stamp->time_ms, error)) return false;
  // 09:30:15 becomes 93015; the leading zero is lost.
  stamp->time = now.hour * 10000 + now.minute * 100 + now.second;
  SqlStatement select(database, "select max(l_init_date) from tsysteminfo");
  const bool row = select.Next();
  if (!select.ok()) {
    *error = select.error();
    return false;
  }
  // max() over an empty table still returns one row, holding null, so the null test is what
  // selects the fallback.
  stamp->date = row && !select.IsNull(0) ? select.Integer(0) : qrydll::TradingDayNumber(now);
  return true;
}

}  // namespace host
