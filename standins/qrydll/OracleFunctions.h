// The Oracle SQL functions of the trading statements, as SQLite functions of
// a connection:
//   nvl(a, b)                  b when a is NULL or '' (Oracle's empty text is NULL)
//   decode(e, s1, r1, ... [, d])  the r of the first s equal to e (NULL equals
//                              NULL); numbers compare as numbers, texts byte for byte
//   lpad(s, n [, pad])         s padded on the left (or cut) to n bytes; a GBK
//                              character is never split
//   to_char(x)                 a number as Oracle writes it (".5"), a text unchanged
//   to_char(date, model)       see DateFormatModel.h
//   to_date(text, model)       a DATE value; see DateFormatModel.h
//   sysdate()                  the statement's clock (DatabaseClock.h)
//   sf_init_date()             the trading day of that clock, integer yyyymmdd
//   vexa_date_add(date, n, unit)  DATE + numtodsinterval(n, unit); units DAY,
//                              HOUR, MINUTE, SECOND; whole seconds only
// A DATE value is the text "YYYY-MM-DD HH:MM:SS".  Errors are raised with
// messages "ORA-nnnnn: ..." that OracleCodeForSqlite maps back to numbers.
#ifndef STANDINS_QRYDLL_ORACLEFUNCTIONS_H_
#define STANDINS_QRYDLL_ORACLEFUNCTIONS_H_

#include "qrydll/CivilTime.h"
#include "qrydll/OracleErrors.h"

struct sqlite3;

namespace qrydll {

// Registers the functions on `db`.  `statement_now` (not owned) is read by
// sysdate, sf_init_date and to_date; the caller sets it before each
// statement, so that one statement sees one time, and keeps it alive as
// long as `db`.
Outcome RegisterOracleFunctions(sqlite3* db, const CivilTime* statement_now);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_ORACLEFUNCTIONS_H_
