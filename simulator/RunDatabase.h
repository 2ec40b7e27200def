// The trading database of a run, a SQLite file in the run folder: either a
// fresh demo day for today, or a copy of the user's own database (which is
// never written).  Either way it holds the run's own accounts and the
// journal's tables (tradingdb/JournalSchema.h).
#ifndef SIMULATOR_RUNDATABASE_H_
#define SIMULATOR_RUNDATABASE_H_

#include <string>
#include <vector>

#include "MarketSide.h"
#include "RunSecrets.h"

namespace sim {

// Seeds a new demo trading day for today into `path` (which must not
// exist) with the run's limited and privileged accounts, the privileged
// password enciphered with the run's key.  `summary` tells what was made.
bool SeedRunDatabase(const std::string& path, const RunSecrets& secrets, std::string* summary,
                     std::string* error);

// Copies the trading database `source` to `path` and replaces the accounts
// of the copy with the run's.  Refuses a file that is not a trading
// database.  `source` is only read.
bool CopyOwnDatabase(const std::string& source, const std::string& path,
                     const RunSecrets& secrets, std::string* error);

// How the demo day's session opens for a run.
struct SessionOpening {
  // The schemes of the run: no other desk quotes their options yet, so
  // their quote flags (c_quote_now) start at '0'.
  std::vector<int> scheme_ids;
  // The day's open quote requests arrive during the run: the first one
  // `first_request_s` after the start, the next ones `request_spacing_s`
  // apart.  They leave tfutureoptionquote until then, so that nothing
  // answers a request before it arrives.
  int first_request_s = 2;
  int request_spacing_s = 20;
};

// Prepares the seeded database of `path` for the run; `*planned` receives
// the quote requests the market raises when they arrive (MarketSide.h).
// `summary` tells what changed.
bool OpenTradingSession(const std::string& path, const SessionOpening& opening,
                        std::vector<PlannedRequest>* planned, std::string* summary,
                        std::string* error);

// The same for a host run without the market side: the requests stay in
// tfutureoptionquote, stamped ahead with the times they arrive at.
bool OpenTradingSession(const std::string& path, const SessionOpening& opening,
                        std::string* summary, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_RUNDATABASE_H_
