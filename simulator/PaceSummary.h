// The "-- Pace --" lines of the summary: the run's clock, how fast it ran
// against real time, and per scheme the cycles planned, run and late.
#ifndef SIMULATOR_PACESUMMARY_H_
#define SIMULATOR_PACESUMMARY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "CyclePace.h"

namespace sim {

struct PaceFacts {
  int speed = 1;             // the clock's speed
  int planned_cycles = 0;    // per scheme
  int period_ms = 0;
  int64_t clock_ms = 0;      // the host's run on the run's clock
  int64_t real_us = 0;       // the same in real time
  struct Scheme {
    std::string name;        // as shown on the terminal
    bool started = false;
    SchemePace pace;
  };
  std::vector<Scheme> schemes;
};

// The speed the run's clock actually went at against real time (0 when
// the real time is not known).
double AchievedSpeed(const PaceFacts& facts);

// The lines, "-- Pace --" first.
std::string FormatPace(const PaceFacts& facts);

// The line said during the run when cycles started late: how many so far,
// and the latest one.
std::string FallingBehindLine(int speed, int late_so_far, const std::string& scheme, int cycle,
                              int64_t late_us);

}  // namespace sim

#endif  // SIMULATOR_PACESUMMARY_H_
