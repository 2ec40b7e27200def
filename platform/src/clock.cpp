// The current-clock switch shared by both targets.
#include "platform/clock.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

Clock* CurrentClock() {
  Clock* clock = g_clock.load(std::memory_order_acquire);
  return clock != nullptr ? clock : SystemClock();
}

Clock* SetClockForTesting(Clock* clock) {
  return g_clock.exchange(clock, std::memory_order_acq_rel);
}

}  // namespace platform
