// A demo trading day: underlyings on the three exchanges (the 50ETF fund on
// Shanghai "1", the 300ETF fund on Shenzhen "2", the CSI 300 index on the
// financial futures exchange "7"), options of two expiry months x five
// strikes x call and put on each, their quotes, the target accounts, a few
// positions, two open quote requests on "7", one scheme per exchange and
// strategy (1 gather, 2 price modifier, 3 ratio modifier; 4 quote-request
// answers on "7" only; scheme id = market * 100 + strategy), the server
// version, and the accounts.  Everything but the account salts depends
// only on the options.
#ifndef STANDINS_TRADINGDB_DEMODAY_H_
#define STANDINS_TRADINGDB_DEMODAY_H_

#include <string>

#include "qrydll/OracleErrors.h"
#include "tradingdb/SeedOptions.h"

struct sqlite3;

namespace tradingdb {

// The account ids of the demo (the same for every exchange but the combi).
constexpr int kDemoFundId = 1;
constexpr int kDemoAssetId = 11;
constexpr int kDemoOperatorNo = 1;
// Combination of market `market` (1, 2 or 7): 1000 + market.
int DemoCombiId(int market);

// Writes the demo rows into `db`, whose schema exists (CreateTradingSchema).
qrydll::Outcome WriteDemoDay(sqlite3* db, int trading_day);

// Creates the file options.db_path with schema, demo day and accounts.  An
// existing file is refused unless options.replace.  `summary` tells what
// was made.
qrydll::Outcome SeedDemoDay(const SeedOptions& options, std::string* summary);

}  // namespace tradingdb

#endif  // STANDINS_TRADINGDB_DEMODAY_H_
