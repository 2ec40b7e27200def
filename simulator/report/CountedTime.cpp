/*
 * Clips the windows of the obligations to the run in CountedTimeOf, then measures stretches and
 * moments against the resulting spans, which leave out their end so that touching spans share no
 * moment.
 */
#include "report/CountedTime.h"

#include <algorithm>

namespace sim {
namespace report {

std::int64_t CountedTime::Overlap(std::int64_t begin_ms, std::int64_t end_ms) const {
  std::int64_t total = 0;
  for (const TimeSpan& span : spans) {
    // The spans are in order, so no later one can overlap either.
    if (span.first >= end_ms) break;
    const std::int64_t from = std::max(begin_ms, span.first);
    const std::int64_t to = std::min(end_ms, span.second);
    if (to > from) total += to - from;
  }
  return total;
}

bool CountedTime::Contains(std::int64_t time_ms) const {
  for (const TimeSpan& span : spans) {
    if (time_ms >= span.first && time_ms < span.second) return true;
  }
  return false;
}

CountedTime CountedTimeOf(const Obligations& obligations, std::int64_t first_ms,
                          std::int64_t last_ms) {
  CountedTime counted;
  for (const TimeSpan& window : obligations.windows) {
    // A run of [50, 250) and a window of [100, 300) leave [100, 250), which adds 150 to the total.
    const std::int64_t from = std::max(first_ms, window.first);
    const std::int64_t to = std::min(last_ms, window.second);
    if (to > from) counted.spans.emplace_back(from, to);
  }
  // A run of no length gets no span here, and `whole_run` stays false.
  if (counted.spans.empty() && obligations.whole_run_outside_windows && last_ms > first_ms) {
    counted.spans.emplace_back(first_ms, last_ms);
    counted.whole_run = true;
  }
  for (const TimeSpan& span : counted.spans) counted.total_ms += span.second - span.first;
  return counted;
}

}  // namespace report
}  // namespace sim
