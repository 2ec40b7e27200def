// What a run did, read from its trading database: per scheme the orders of
// its account (tentrusts, and tentrustscombi for combined orders), its
// positions (tunitstock) against those at the start, its options still
// switched on, and the quote requests answered (tfutureoptionquote).
//
// Orders carry no scheme: they are counted by account (combination and
// market), so schemes that share an account show the same orders, and the
// summary names the schemes they share it with.  Only orders placed during
// the run count (serial numbers above those at the start).
#ifndef SIMULATOR_RUNSUMMARY_H_
#define SIMULATOR_RUNSUMMARY_H_

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "SchemeInfo.h"

namespace sim {

class SqliteFile;

struct OrderCounts {
  int placed = 0;         // single orders and legs (tentrusts)
  int refused = 0;        // rejected
  int filled = 0;         // filled completely
  int partly_filled = 0;  // partly filled, still working or partly cancelled
  int cancelled = 0;      // cancelled, wholly or in part
  int working = 0;        // not yet final
  long long filled_contracts = 0;
  int combined = 0;       // combined two-sided orders (tentrustscombi)
};

struct PositionLine {
  std::string report_code;  // GBK
  long long long_now = 0, short_now = 0;
  long long long_start = 0, short_start = 0;
};

struct SchemeSummary {
  SchemeInfo scheme;
  OrderCounts orders;
  std::vector<int> shares_account_with;  // other scheme ids of the run
  std::vector<PositionLine> positions;
  int options = 0;          // options of the scheme
  int options_on = 0;       // of which still switched on (c_open_flag '1')
  int quote_requests = 0;   // requests on the scheme's options
  int requests_answered = 0;
};

// What the database held before the host started.
struct DatabaseBaseline {
  long long last_entrust_serial = 0;
  long long last_combi_serial = 0;
  // (combination, option code, position flag) -> current amount.
  std::map<std::tuple<long long, std::string, std::string>, long long> positions;
};

bool ReadBaseline(SqliteFile* db, DatabaseBaseline* baseline, std::string* error);

// Orders placed since the baseline, all accounts together.
struct OrderTotals {
  int single = 0;    // tentrusts
  int combined = 0;  // tentrustscombi
};
bool ReadOrderTotals(SqliteFile* db, const DatabaseBaseline& baseline, OrderTotals* totals,
                     std::string* error);

bool ReadSchemeSummaries(SqliteFile* db, const std::vector<SchemeInfo>& schemes,
                         const DatabaseBaseline& baseline, std::vector<SchemeSummary>* out,
                         std::string* error);

}  // namespace sim

#endif  // SIMULATOR_RUNSUMMARY_H_
