// How long a run is planned to last, and its time limit.
#include <gtest/gtest.h>

#include "FastClock.h"
#include "RunLength.h"

namespace {

// Checks the period, number of cycles and time limit that PlanRunLength derives from the options
// and the user's configuration. One test walks a table of Case rows, the other keeps the period
// and changes the cycles to get a limit on either side of the least grace.
struct Case {
  const char* what;
  int seconds;
  int cycles;
  int period_ms;
  bool has_period;
  int user_period_ms;  // 0: no user configuration
  int want_period_ms;
  int want_cycles;
};

TEST(RunLength, PeriodAndCyclesFromTheCommandLineOrTheUsersConfiguration) {
  const Case cases[] = {
      {"seconds in whole periods", 5, 0, 1000, false, 0, 1000, 5},
      {"a part period rounds up", 5, 0, 2000, true, 0, 2000, 3},
      {"at least one cycle", 1, 0, 5000, true, 0, 5000, 1},
      {"--cycles wins over the seconds", 60, 7, 200, true, 0, 200, 7},
      {"the user's period", 6, 0, 1000, false, 3000, 3000, 2},
      {"the user's period at least the least", 1, 0, 1000, false, 1, sim::kMinPeriodMs, 100},
      {"--period-ms wins over the user's", 2, 0, 500, true, 3000, 500, 4},
  };
  for (const Case& c : cases) {
    sim::SimOptions options;
    options.seconds = c.seconds;
    options.cycles = c.cycles;
    options.period_ms = c.period_ms;
    options.has_period = c.has_period;
    sim::RunParts parts;
    // A period of 0 in the row stands for no user configuration, so the flag is derived from it.
    parts.has_user_config = c.user_period_ms != 0;
    parts.user_config.period_ms = c.user_period_ms;
    const sim::RunLength length = sim::PlanRunLength(options, parts, 0);
    EXPECT_EQ(length.period_ms, c.want_period_ms) << c.what;
    EXPECT_EQ(length.planned_cycles, c.want_cycles) << c.what;
    // The planned length follows the rounded cycles, not the seconds asked for: 5 s at 2000 ms
    // become 3 cycles, thus 6000 ms.
    EXPECT_EQ(length.planned_ms, static_cast<int64_t>(c.want_cycles) * c.want_period_ms) << c.what;
  }
}

TEST(RunLength, TheLimitIsHalfTheLengthAgainAndAtLeastTheGrace) {
  sim::SimOptions options;
  options.has_period = true;
  options.period_ms = 1000;
  const sim::RunParts parts;
  // The grace is converted to the run's clock, so the expected value has to go through the same
  // conversion.
  const int64_t grace_ms = sim::OnRunClock(sim::kMinGraceSeconds * 1000);

  options.cycles = 10;
  const sim::RunLength short_run = sim::PlanRunLength(options, parts, 0);
  EXPECT_EQ(short_run.grace_ms, grace_ms);
  // Half of 10 x 1000 ms is 5000 ms, which does not exceed the least grace, so the grace is added
  // instead.
  EXPECT_EQ(short_run.limit_ms, 10000 + grace_ms);

  options.cycles = 600;
  const sim::RunLength long_run = sim::PlanRunLength(options, parts, 0);
  // Half of 600000 ms is above the least grace and is added in full: 900000 ms.
  EXPECT_EQ(long_run.limit_ms, 600000 + 300000);
}

}  // namespace
