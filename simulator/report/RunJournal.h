// What a rehearsal left in its trading database, read once for the report:
// the journal's order events, market quotes and quote requests
// (tradingdb/JournalSchema.h), the options with the terms the measures
// need, and which options each scheme trades.  Times are milliseconds
// since midnight of the trading date (the database clock).
#ifndef SIMULATOR_REPORT_RUNJOURNAL_H_
#define SIMULATOR_REPORT_RUNJOURNAL_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sim {
namespace report {

// An option by its report code and market, as orders and quotes name it.
using OptionKey = std::pair<std::string, std::string>;

struct OptionInfo {
  std::string inter_code;
  std::string report_code;
  std::string market;
  std::string stock_type;   // "(" call, ")" put
  std::string target_code;  // the underlying's vc_inter_code
  std::string month_type;   // "1".."4" as the plug-in's option statement numbers the expiries
  double multiple = 1.0;
};

struct OrderEvent {
  std::int64_t time_ms = 0;
  char event = 0;               // host::kJournal* codes
  std::int64_t serial = 0;
  int scheme_id = 0;
  OptionKey option;
  bool buy = false;
  std::string direction;
  double price = 0.0;
  std::int64_t amount = 0;
  std::string remark;
};

// One market step's quote of an option.
struct QuoteStep {
  std::int64_t time_ms = 0;
  double bid = 0.0;
  std::int64_t bid_amount = 0;
  double ask = 0.0;
  std::int64_t ask_amount = 0;
  double last = 0.0;
  // The mid of bid and ask when both are quoted, else the last price (0:
  // no price at all).
  double Mid() const;
};

struct QuoteRequest {
  std::int64_t serial = 0;
  std::int64_t time_ms = 0;
  OptionKey option;
};

struct RunJournal {
  std::int64_t trading_date = 0;
  // Order events in the order they happened; an event of another scheme's
  // order carries that scheme's id (cancels and fills are matched to their
  // order by serial number).
  std::vector<OrderEvent> events;
  std::map<OptionKey, std::vector<QuoteStep>> quotes;  // each by time
  std::vector<QuoteRequest> requests;                  // by time
  std::map<OptionKey, OptionInfo> options;
  std::map<int, std::vector<OptionKey>> scheme_options;  // by scheme id
  // The span the journal covers: the first and last thing it holds.
  std::int64_t first_ms = 0;
  std::int64_t last_ms = 0;

  // The quote of `option` in force at `time_ms` (the last step at or
  // before it; the first step before any), or null without quotes.
  const QuoteStep* QuoteAt(const OptionKey& option, std::int64_t time_ms) const;
};

// True for the buying directions "V" and "Y".
bool IsBuyDirection(const std::string& direction);

// Reads the SQLite trading database `path` (only read).  Returns false with
// `*error` when it cannot be read or has no journal.
bool ReadRunJournal(const std::string& path, RunJournal* journal, std::string* error);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_RUNJOURNAL_H_
