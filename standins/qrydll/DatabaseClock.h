// The clock behind sysdate and sf_init_date: the local time of the running
// machine, or a time fixed and/or shifted by two settings so that tests and
// the simulator choose the trading day and the time of day:
//   VEXA_QRYDLL_NOW            "YYYY-MM-DD HH:MM:SS": the clock stands still there;
//   VEXA_QRYDLL_SHIFT_SECONDS  a whole number of seconds added to the clock.
// The variables are read on every statement, so a change applies at once.
#ifndef STANDINS_QRYDLL_DATABASECLOCK_H_
#define STANDINS_QRYDLL_DATABASECLOCK_H_

#include "qrydll/CivilTime.h"
#include "qrydll/OracleErrors.h"

namespace qrydll {

extern const char kNowVariable[];
extern const char kShiftVariable[];

// The database's current time.  A malformed setting fails with -1858 and a
// message naming the setting.
Outcome ReadDatabaseNow(CivilTime* now);

// The trading day of `now` as the integer yyyymmdd.
int TradingDayNumber(const CivilTime& now);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_DATABASECLOCK_H_
