// The quoting obligations of one scheme, measured over the counted time:
// two-sided presence per option, the quoted spread against the scheme's
// cap, and the quote size.
#ifndef SIMULATOR_REPORT_QUOTEMEASURES_H_
#define SIMULATOR_REPORT_QUOTEMEASURES_H_

#include <cstdint>
#include <map>
#include <vector>

#include "report/CountedTime.h"
#include "report/QuoteSegments.h"
#include "report/SchemeRules.h"

namespace sim {
namespace report {

struct OptionQuoting {
  OptionKey option;
  std::int64_t two_sided_ms = 0;
  double presence = 0.0;         // share of the counted time
  std::int64_t within_cap_ms = 0;
  std::int64_t sized_ms = 0;     // two-sided with both sides at the minimum size
  double median_spread = 0.0;    // time-weighted, over two-sided time
  double median_cap = 0.0;
  bool quoted = false;           // two-sided at some counted moment
};

// A stretch during which a quoted spread stood above its cap.
struct SpreadBreach {
  OptionKey option;
  std::int64_t begin_ms = 0;
  std::int64_t end_ms = 0;
  double spread = 0.0;  // the widest in the stretch
  double cap = 0.0;
};

struct QuoteMeasures {
  std::vector<OptionQuoting> options;  // every option of the scheme, in its order
  int options_meeting_presence = 0;
  std::int64_t two_sided_ms = 0;       // over all options
  std::int64_t within_cap_ms = 0;
  std::int64_t sized_ms = 0;
  // The time-weighted distribution of the quoted spreads.
  double spread_p10 = 0.0, spread_p50 = 0.0, spread_p90 = 0.0, spread_max = 0.0;
  std::vector<SpreadBreach> worst_breaches;  // the widest first, at most kWorstBreaches
};

constexpr std::size_t kWorstBreaches = 10;

// Measures scheme `scheme` on `options` (its options) with the presence
// threshold and minimum size of `obligations`.
QuoteMeasures MeasureQuoting(const SchemeRules& scheme, const std::vector<OptionKey>& options,
                             const RunJournal& journal,
                             const std::map<SchemeOption, std::vector<QuoteSegment>>& segments,
                             const CountedTime& counted, const Obligations& obligations);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_QUOTEMEASURES_H_
