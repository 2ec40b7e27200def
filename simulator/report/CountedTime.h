// The stretches of a run that count for the obligations: the trading
// windows within the span the journal covers.  A run that lies outside
// every window (a rehearsal at night) counts as a whole when the
// obligations say so.
#ifndef SIMULATOR_REPORT_COUNTEDTIME_H_
#define SIMULATOR_REPORT_COUNTEDTIME_H_

#include <cstdint>
#include <vector>

#include "report/Obligations.h"

namespace sim {
namespace report {

struct CountedTime {
  std::vector<TimeSpan> spans;  // in order, not overlapping
  bool whole_run = false;       // the run lay outside every window
  std::int64_t total_ms = 0;

  // How much of [begin_ms, end_ms) counts.
  std::int64_t Overlap(std::int64_t begin_ms, std::int64_t end_ms) const;
  // True when the moment counts.
  bool Contains(std::int64_t time_ms) const;
};

CountedTime CountedTimeOf(const Obligations& obligations, std::int64_t first_ms,
                          std::int64_t last_ms);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_COUNTEDTIME_H_
