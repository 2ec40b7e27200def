/*
 * Builds an order's stamp from the database clock and the system table's date.
 */
#include "backend/EntrustClock.h"

#include "qrydll/DatabaseClock.h"

namespace host {

bool ReadEntrustStamp(TradingDatabase* database, EntrustStamp* stamp, std::string* error) {
  qrydll::CivilTime now;
  const qrydll::Outcome clock = qrydll::ReadDatabaseNow(&now);
  if (!clock.ok()) {
    *error = clock.message;
    return false;
  }
  // 09:05:07 becomes 90507, without a leading zero.
  stamp->time = now.hour * 10000 + now.minute * 100 + now.second;
  SqlStatement select(database, "select max(l_init_date) from tsysteminfo");
  const bool row = select.Next();
  if (!select.ok()) {
    *error = select.error();
    return false;
  }
  // max() over an empty table still yields a row, holding null, hence both tests.
  stamp->date = row && !select.IsNull(0) ? select.Integer(0) : qrydll::TradingDayNumber(now);
  return true;
}

}  // namespace host
