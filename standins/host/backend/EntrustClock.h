// The date and time an order is stored with: the time of day of the
// database clock (the query library's, so VEXA_QRYDLL_NOW and
// VEXA_QRYDLL_SHIFT_SECONDS move it as they move sysdate) and the trading
// date of the database.
#ifndef STANDINS_HOST_BACKEND_ENTRUSTCLOCK_H_
#define STANDINS_HOST_BACKEND_ENTRUSTCLOCK_H_

#include <cstdint>
#include <string>

#include "backend/TradingDatabase.h"

namespace host {

struct EntrustStamp {
  std::int64_t date = 0;  // yyyymmdd: tsysteminfo's latest l_init_date, else the clock's day
  std::int64_t time = 0;  // hhmmss of the database clock
  // The same time in milliseconds since midnight, with the milliseconds of
  // the machine's clock (0 when VEXA_QRYDLL_NOW fixes the clock), for the
  // rehearsal's journal.
  std::int64_t time_ms = 0;
};

// Reads the stamp.  Returns false with `*error` when the clock setting is
// malformed or the database cannot be read.
bool ReadEntrustStamp(TradingDatabase* database, EntrustStamp* stamp, std::string* error);

// Milliseconds since midnight of the database clock, as EntrustStamp's
// time_ms; false when the clock's setting is malformed.
bool ReadTimeOfDayMs(std::int64_t* time_ms, std::string* error);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ENTRUSTCLOCK_H_
