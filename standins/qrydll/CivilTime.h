// Calendar dates and times of day without a time zone, and the text form
// in which the library's SQL functions hand DATE values to each other:
// "YYYY-MM-DD HH:MM:SS" (which sorts like the time it names).
#ifndef STANDINS_QRYDLL_CIVILTIME_H_
#define STANDINS_QRYDLL_CIVILTIME_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace qrydll {

struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Days in the month (1-12) of the year (Gregorian).
int DaysInMonth(int year, int month);

// True when every field is in range; years 1 to 9999.
bool IsValidCivilTime(const CivilTime& time);

// Seconds since 1970-01-01 00:00:00 of `time`, and back.
std::int64_t SecondsFromCivil(const CivilTime& time);
CivilTime CivilFromSeconds(std::int64_t seconds);

// "YYYY-MM-DD HH:MM:SS" of a valid time (years 1 to 9999).
constexpr std::size_t kDateValueSize = 19;
std::string FormatDateValue(const CivilTime& time);
// The same text in `text`, without allocating; returns kDateValueSize.
std::size_t WriteDateValue(const CivilTime& time, char (&text)[kDateValueSize]);

// Reads "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (midnight).  Returns false for
// any other text or an invalid date.
bool ParseDateValue(std::string_view text, CivilTime* time);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_CIVILTIME_H_
