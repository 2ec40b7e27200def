// How long to wait before the next try of something done every period: a
// full period after a success; after a failure a short first wait that
// doubles with each failure in a row, up to the period.  A database another
// process holds for a moment is tried again soon, without the loop that
// tries it waiting any longer in one go.
#ifndef SIMULATOR_RETRYBACKOFF_H_
#define SIMULATOR_RETRYBACKOFF_H_

#include <algorithm>
#include <cstdint>

namespace sim {

class RetryBackoff {
 public:
  RetryBackoff(std::int64_t first_ms, std::int64_t period_ms)
      : first_ms_(std::min(first_ms, period_ms)), period_ms_(period_ms), next_ms_(first_ms_) {}

  // The wait after a try that succeeded (`ok`) or failed.
  std::int64_t After(bool ok) {
    if (ok) {
      next_ms_ = first_ms_;
      return period_ms_;
    }
    const std::int64_t wait = next_ms_;
    next_ms_ = std::min(period_ms_, next_ms_ * 2);
    return wait;
  }

 private:
  std::int64_t first_ms_;
  std::int64_t period_ms_;
  std::int64_t next_ms_;
};

}  // namespace sim

#endif  // SIMULATOR_RETRYBACKOFF_H_
