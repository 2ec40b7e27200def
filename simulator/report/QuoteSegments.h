// A scheme's own quotes on each option over time, rebuilt from the
// journal's order events: between two events the live buy and sell orders
// of the scheme on the option stay as they are, so the day falls into
// segments, each with the scheme's best bid and ask and the contracts left
// at them.  An order lives from its placing until it is cancelled or
// filled completely.
#ifndef SIMULATOR_REPORT_QUOTESEGMENTS_H_
#define SIMULATOR_REPORT_QUOTESEGMENTS_H_

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "report/RunJournal.h"

namespace sim {
namespace report {

struct QuoteSegment {
  std::int64_t begin_ms = 0;
  std::int64_t end_ms = 0;
  bool has_bid = false;
  bool has_ask = false;
  double bid = 0.0;              // the highest live buy price
  std::int64_t bid_amount = 0;   // contracts left at it
  double ask = 0.0;              // the lowest live sell price
  std::int64_t ask_amount = 0;
  bool TwoSided() const { return has_bid && has_ask; }
};

using SchemeOption = std::pair<int, OptionKey>;

// The segments of every (scheme, option) that had a live order, in time
// order; the last one ends at `end_ms`.  Segments without any live order
// are left out.
std::map<SchemeOption, std::vector<QuoteSegment>> BuildQuoteSegments(const RunJournal& journal,
                                                                      std::int64_t end_ms);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_QUOTESEGMENTS_H_
