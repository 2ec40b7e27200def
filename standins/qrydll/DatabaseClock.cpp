/*
 * Works out the current time by taking a base, either the fixed setting or the machine's local
 * time, turning it into seconds, adding the shift and converting back to calendar fields. The
 * shift therefore applies to a fixed time too, and may carry into another day or year. An empty
 * variable counts as unset, and the result is written only on success.
 */
#include "qrydll/DatabaseClock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"

namespace qrydll {

const char kNowVariable[] = "VEXA_QRYDLL_NOW";
const char kShiftVariable[] = "VEXA_QRYDLL_SHIFT_SECONDS";

namespace {

bool ParseWholeNumber(const std::string& text, long long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long number = std::strtoll(text.c_str(), &end, 10);
  // The end check refuses trailing characters, as in "60s", and errno catches a number too large
  // for long long.
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  *value = number;
  return true;
}

}  // namespace

Outcome ReadDatabaseNow(CivilTime* now) {
  std::string fixed;
  std::int64_t seconds = 0;
  if (platform::ReadEnvironmentVariable(kNowVariable, &fixed) && !fixed.empty()) {
    CivilTime time;
    if (!ParseDateValue(fixed, &time)) {
      return Outcome::Failure(kNonNumeric, std::string(kNowVariable) + "=\"" + fixed +
                                               "\" is not YYYY-MM-DD HH:MM:SS");
    }
    seconds = SecondsFromCivil(time);
  } else {
    std::tm local{};
    if (!platform::ToLocalTime(platform::CurrentClock()->NowSeconds(), &local)) {
      return Outcome::Failure(kNonNumeric, "the local time cannot be read");
    }
    CivilTime time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    // The second can be 60 during a leap second; without the cap the conversion would carry into
    // the next minute.
    time.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    seconds = SecondsFromCivil(time);
  }
  std::string shift_text;
  if (platform::ReadEnvironmentVariable(kShiftVariable, &shift_text) && !shift_text.empty()) {
    long long shift = 0;
    // A century either way is far more than any rehearsal needs.
    if (!ParseWholeNumber(shift_text, &shift) || shift > 3155760000LL ||
        shift < -3155760000LL) {
      return Outcome::Failure(kNonNumeric, std::string(kShiftVariable) + "=\"" + shift_text +
                                               "\" is not a whole number of seconds");
    }
    seconds += shift;
  }
  CivilTime result = CivilFromSeconds(seconds);
  // A shift can leave the years 1 to 9999, for example one day added to 9999-12-31.
  if (!IsValidCivilTime(result)) return Outcome::Failure(kYearOutOfRange, "clock setting");
  *now = result;
  return Outcome::Success();
}

int TradingDayNumber(const CivilTime& now) {
  // 2024-03-07 gives 2024 * 10000 + 3 * 100 + 7 = 20240307.
  return now.year * 10000 + now.month * 100 + now.day;
}

}  // namespace qrydll
