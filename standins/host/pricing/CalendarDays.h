// Dates of the trading database (integers yyyymmdd) and the time to expiry
// the pricer is given: calendar days from the trading date to the exercise
// date, over 365 (kDaysPerYear).  Weekends and holidays count; the
// exercise day itself gives 0 (the option is valued at its intrinsic
// value), a past exercise date a negative time.
#ifndef STANDINS_HOST_PRICING_CALENDARDAYS_H_
#define STANDINS_HOST_PRICING_CALENDARDAYS_H_

#include <cstdint>

namespace host {

// Days since 1970-01-01 of the date yyyymmdd into `*days`.  Returns false
// for anything but a real date of the years 1900 to 9999.
bool DaysFromDateNumber(std::int64_t yyyymmdd, std::int64_t* days);

// Years from `trading_date` to `exercise_date` (both yyyymmdd) into
// `*years`.  Returns false when either is not a date.
bool YearsToExpiry(std::int64_t trading_date, std::int64_t exercise_date, double* years);

}  // namespace host

#endif  // STANDINS_HOST_PRICING_CALENDARDAYS_H_
