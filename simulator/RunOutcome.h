// How a run ended, and what the summary says of it: the outcome line and
// each scheme's cycles.
#ifndef SIMULATOR_RUNOUTCOME_H_
#define SIMULATOR_RUNOUTCOME_H_

#include <cstdint>
#include <string>

#include "CyclePace.h"
#include "EventLogTally.h"
#include "SchemeInfo.h"

namespace sim {

// Host exit statuses (standins/host/program/HostExitCodes.h).
constexpr int kHostExitOk = 0;
constexpr int kHostExitMisuse = 4;
// A host that ended with a status from 1 to 3 refused to run.
constexpr int kHostExitRefusedLast = 3;
constexpr int kHostExitEventLogLost = 5;

struct RunEnd {
  bool interrupted = false;   // Ctrl-C
  bool cut_at_limit = false;  // the time limit
  bool server_died = false;
  // A day's host was stopped at the end of the day, behind its cycles.
  bool day_ended = false;
  int host_exit = -1;
  int64_t ran_ms = 0;    // on the run's clock
  int64_t ran_real_us = 0;
  bool completed() const {
    return !interrupted && !cut_at_limit && !server_died &&
           (host_exit == kHostExitOk || host_exit == kHostExitMisuse ||
            host_exit == kHostExitEventLogLost);
  }
};

// "12.3 s".
std::string SecondsText(int64_t ms);

// What the host's exit status `code` means.
std::string HostExitMeaning(int code);

// The summary's outcome line for a run planned to last `planned_ms`.
std::string OutcomeText(const RunEnd& end, int64_t planned_ms);

// The cycles of a scheme, as far as they are known: the host runs its
// planned cycles unless it is stopped, and says which schemes it started.
std::string CyclesText(const SchemeInfo& scheme, const EventLogTally& tally, const RunEnd& end,
                       int planned_cycles, const CyclePace& pace);

}  // namespace sim

#endif  // SIMULATOR_RUNOUTCOME_H_
