// Turns a statement of the trading system's Oracle dialect into SQLite's.
//
// The dialect is the one the system's own statements use, and no further.
// The SQL functions (nvl, decode, lpad, to_char, to_date, sysdate,
// sf_init_date) are real functions of the connection (OracleFunctions.h);
// this rewrite handles only what SQLite's grammar reads differently:
//   - sysdate and sf_init_date written without parentheses get them;
//   - v$instance is written as the quoted name "v$instance";
//   - a number run into a word ("12and") gets a blank between them;
//   - DATE + numtodsinterval(n, 'unit') becomes vexa_date_add(DATE, n, 'unit');
//   - the outer join "x.a = y.b(+)" of a top-level WHERE, whose outer table y
//     is the last of a plain FROM list, becomes "... LEFT JOIN y ON x.a = y.b";
//   - "update t a set a.c = ..." and "delete [from] t a" get "AS a", and the
//     alias or table name before an assigned column is dropped;
//   - "a / b" becomes "a * 1.0 / b" (Oracle does not divide integers);
//   - each ORDER BY item gets NULLS LAST, or NULLS FIRST when descending,
//     as Oracle sorts.
// Constructs that SQLite would read with another meaning are refused with
// -900 instead of giving a wrong answer: calls of functions other than
// those above, vexa_date_add, row_number, sum, count, min, max, avg, upper,
// lower, abs and coalesce (SQLite's substr, length, date ... differ from
// Oracle's); any other arithmetic on a DATE; numtodsinterval anywhere
// else; (+) in any other shape; the words current_date, current_time,
// current_timestamp, systimestamp, localtimestamp, rowid and rownum.  "%"
// is refused with -911.
#ifndef STANDINS_QRYDLL_DIALECTREWRITER_H_
#define STANDINS_QRYDLL_DIALECTREWRITER_H_

#include <string>

#include "qrydll/OracleErrors.h"

namespace qrydll {

// Rewrites one statement (no trailing ";").  On failure `sqlite` is left
// unchanged.
Outcome RewriteOracleStatement(const std::string& oracle, std::string* sqlite);

// The first word of the statement in lower case ("select", "begin" ...), or
// an empty text.
std::string LeadingWord(const std::string& statement);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_DIALECTREWRITER_H_
