/*
 * Turns the options and the user's configuration into a run's period, cycle count and time limit.
 * The values build on each other: the period sets the cycles, these set the planned length, and
 * that sets the limit.
 */
#include "RunLength.h"

#include <algorithm>

#include "FastClock.h"
#include "TradingDay.h"

namespace sim {

RunLength PlanRunLength(const SimOptions& options, const RunParts& parts, int64_t now_seconds) {
  RunLength length;
  length.period_ms = options.has_period || !parts.has_user_config
                         ? options.period_ms
                         : std::max(kMinPeriodMs, parts.user_config.period_ms);
  const int period_ms = length.period_ms;
  length.planned_cycles =
      options.day ? DayCycles(SecondsOfDay(now_seconds), period_ms)
      : options.cycles > 0
          ? options.cycles
          : std::max(1, static_cast<int>((static_cast<int64_t>(options.seconds) * 1000 +
                                          period_ms - 1) /
                                         period_ms));
  length.planned_ms = static_cast<int64_t>(length.planned_cycles) * period_ms;
  length.speed = RunClockSpeed();
  length.grace_ms = OnRunClock(kMinGraceSeconds * 1000);
  // With a grace of 20000 ms, a plan of 60000 ms gets a limit of 90000, and one of 12000 gets
  // 32000.
  length.limit_ms = length.planned_ms + std::max<int64_t>(length.grace_ms, length.planned_ms / 2);
  return length;
}

}  // namespace sim
