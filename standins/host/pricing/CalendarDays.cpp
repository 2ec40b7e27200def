/*
 * Converts yyyymmdd integers into day counts so that two dates can be subtracted. YearsToExpiry
 * sends both dates through DaysFromDateNumber, which validates each one before CivilToDays does
 * the arithmetic.
 */
#include "pricing/CalendarDays.h"

#include "pricing/BlackScholes.h"

namespace host {
namespace {

constexpr std::int64_t kFirstYear = 1900;
constexpr std::int64_t kLastYear = 9999;

bool IsLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, std::int64_t month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a valid civil date (proleptic Gregorian).
std::int64_t CivilToDays(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Years start in March here, which puts the leap day last and lets one formula cover the month
  // lengths. 1970-01-01 becomes day 306 of year 1969 and comes out as 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = year / 400;  // years are positive here
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

}  // namespace

bool DaysFromDateNumber(std::int64_t yyyymmdd, std::int64_t* days) {
  const std::int64_t year = yyyymmdd / 10000;
  const std::int64_t month = yyyymmdd / 100 % 100;
  const std::int64_t day = yyyymmdd % 100;
  if (yyyymmdd < 0 || year < kFirstYear || year > kLastYear) return false;
  // The month must be checked before DaysInMonth indexes its table with it. 20230229 fails because
  // day 29 exceeds 28.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  *days = CivilToDays(year, month, day);
  return true;
}

bool YearsToExpiry(std::int64_t trading_date, std::int64_t exercise_date, double* years) {
  std::int64_t from = 0;
  std::int64_t to = 0;
  if (!DaysFromDateNumber(trading_date, &from) || !DaysFromDateNumber(exercise_date, &to)) {
    return false;
  }
  *years = static_cast<double>(to - from) / kDaysPerYear;
  return true;
}

}  // namespace host
