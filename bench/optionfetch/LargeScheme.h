// A trading day with one large Shanghai scheme: five ETF underlyings, four
// expiry months (this month, next month, this season, next season) and 50
// strikes per month, a call and a put on each, 2,000 options in all (or
// several schemes of other sizes, the strikes per month scaled).  Every
// option is open in the scheme, trading, and priced inside its limits (a few
// have not traded yet and show a last price of 0), so the scheme's option
// statement selects every one of them on the trading day.
#ifndef BENCH_OPTIONFETCH_LARGESCHEME_H_
#define BENCH_OPTIONFETCH_LARGESCHEME_H_

#include <string>

#include "qrydll/OracleErrors.h"

struct sqlite3;

namespace optionfetch {

constexpr int kLargeSchemeUnderlyings = 5;
constexpr int kLargeSchemeMonths = 4;
constexpr int kLargeSchemeStrikes = 50;
constexpr int kLargeSchemeOptions =
    kLargeSchemeUnderlyings * kLargeSchemeMonths * kLargeSchemeStrikes * 2;

// The trading day of the scheme, and a moment of it as the query library's
// clock setting VEXA_QRYDLL_NOW takes it.  The expiry dates are the fourth
// Wednesdays of December 2026 and January, March and June 2027.
constexpr int kLargeSchemeTradingDay = 20261222;
extern const char kLargeSchemeNow[];

// Writes the day, the underlyings with their target accounts, the options
// and the scheme `schemeId` (all options open) into `db`, whose trading
// schema exists (tradingdb::CreateTradingSchema).
qrydll::Outcome WriteLargeScheme(sqlite3* db, int schemeId);

// One scheme of a day of several: its id, its number of options (a
// multiple of 40: five underlyings, four months, a call and a put per
// strike), and the id of a second scheme over the same options (0: none).
struct LargeSchemeShape {
  int scheme_id;
  int options;
  int twin_scheme_id;
};

// The day and its underlyings once, then the options of each scheme (codes
// numbered on from the previous scheme's) with the scheme and its twin.
qrydll::Outcome WriteLargeSchemes(sqlite3* db, const LargeSchemeShape* shapes, int count);

// CreateLargeSchemeDatabase with the schemes of `shapes`.
qrydll::Outcome CreateLargeSchemesDatabase(const std::string& path,
                                           const LargeSchemeShape* shapes, int count,
                                           const std::string& user, const std::string& password);

// Creates the file `path` (which must not exist) with the trading schema,
// the large scheme and the account `user` / `password`, in one transaction.
qrydll::Outcome CreateLargeSchemeDatabase(const std::string& path, int schemeId,
                                          const std::string& user, const std::string& password);

}  // namespace optionfetch

#endif  // BENCH_OPTIONFETCH_LARGESCHEME_H_
