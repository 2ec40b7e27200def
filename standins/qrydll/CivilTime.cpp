/*
 * Converts calendar times to and from a count of seconds since 1970-01-01, and to and from the
 * fixed-width DATE text. The arithmetic starts its years in March, so that a leap day is the last
 * day of its year and needs no case of its own. Parsing hands out a time only after
 * IsValidCivilTime accepts it, while the writers check nothing and rely on a valid time.
 */
#include "qrydll/CivilTime.h"


namespace qrydll {
namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before: 1970-01-01 becomes year
  // 1969 with doy 306, and the 719468 taken off at the end makes it day 0.
  y -= m <= 2;
  // Taking off 399 first makes the division round down for negative years: -1 gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int* value) {
  if (at + count > text.size()) return false;
  int result = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  *value = result;
  return true;
}

// Fills from the right with leading zeros and adds no terminator. Digits beyond the width are
// dropped, so 10000 in width 4 gives 0000.
void WriteDigits(int value, int width, char* at) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

bool IsValidCivilTime(const CivilTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 &&
         t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::int64_t SecondsFromCivil(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
         t.second;
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so a time before 1970 has to move back one day: -1 becomes day -1
  // with 86399 seconds, which is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  // H. Hinnant's civil_from_days.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far before dividing. The last day of an era, 146096, gives
  // 145999 / 365 = 399; without the last term it would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::size_t WriteDateValue(const CivilTime& t, char (&text)[kDateValueSize]) {
  WriteDigits(t.year, 4, text);
  text[4] = '-';
  WriteDigits(t.month, 2, text + 5);
  text[7] = '-';
  WriteDigits(t.day, 2, text + 8);
  text[10] = ' ';
  WriteDigits(t.hour, 2, text + 11);
  text[13] = ':';
  WriteDigits(t.minute, 2, text + 14);
  text[16] = ':';
  WriteDigits(t.second, 2, text + 17);
  return kDateValueSize;
}

std::string FormatDateValue(const CivilTime& t) {
  char text[kDateValueSize];
  return std::string(text, WriteDateValue(t, text));
}

bool ParseDateValue(std::string_view text, CivilTime* time) {
  // Only these two lengths pass, which keeps the fixed positions read below inside the text.
  if (text.size() != 10 && text.size() != 19) return false;
  CivilTime t;
  if (!ReadDigits(text, 0, 4, &t.year) || text[4] != '-' || !ReadDigits(text, 5, 2, &t.month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, &t.day)) {
    return false;
  }
  if (text.size() == 19) {
    if (text[10] != ' ' || !ReadDigits(text, 11, 2, &t.hour) || text[13] != ':' ||
        !ReadDigits(text, 14, 2, &t.minute) || text[16] != ':' ||
        !ReadDigits(text, 17, 2, &t.second)) {
      return false;
    }
  }
  if (!IsValidCivilTime(t)) return false;
  *time = t;
  return true;
}

}  // namespace qrydll
