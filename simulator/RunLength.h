// How long a run lasts: the host's period and cycles, the length they
// plan, and the time limit past which a host that starts no more cycles is
// stopped.  The limit is the planned length and half of it again, and at
// least kMinGraceSeconds of real time (start-up, slow cycles, unloading);
// on a fast clock those seconds count the speed times as long.
#ifndef SIMULATOR_RUNLENGTH_H_
#define SIMULATOR_RUNLENGTH_H_

#include <cstdint>

#include "RunParts.h"
#include "SimOptions.h"

namespace sim {

constexpr int kMinGraceSeconds = 20;

struct RunLength {
  int period_ms = 0;
  int planned_cycles = 0;
  int64_t planned_ms = 0;
  int speed = 1;          // the run's clock against real time
  int64_t grace_ms = 0;   // on the run's clock
  int64_t limit_ms = 0;   // on the run's clock, from the host's start
};

// The period: --period-ms, else the user's configuration's (at least
// kMinPeriodMs), else the default.  The cycles: to the end of the day for
// --day (from `now_seconds`), else --cycles, else --seconds rounded up to
// whole periods (at least one).
RunLength PlanRunLength(const SimOptions& options, const RunParts& parts, int64_t now_seconds);

}  // namespace sim

#endif  // SIMULATOR_RUNLENGTH_H_
