// --speed auto: the fastest speed at which no cycle of the host is late,
// found before the run by a short probe run of the same schemes on a fast
// clock (in a folder of its own, removed afterwards): the longest of its
// cycles after the first few, in real time, must fit the share of a period
// by which a cycle may start late (CyclePace.h) with room to spare, since
// a cycle costs more as the day's orders pile up.  A run at the speed found
// still measures its pace and says when it falls behind.
#ifndef SIMULATOR_AUTOSPEED_H_
#define SIMULATOR_AUTOSPEED_H_

#include <cstdint>
#include <functional>
#include <string>

#include "CyclePace.h"
#include "SimOptions.h"

namespace sim {

// The probe's clock speed and length, and the cycles it leaves out (the
// first ones load what a scheme needs once).
constexpr int kProbeSpeed = 10;
constexpr int kProbeCycles = 12;
constexpr int kProbeWarmUpCycles = kStartUpCycles;
// The longest cycle seen may grow this many times before a cycle is late.
constexpr double kAutoSpeedHeadroom = 1.5;

struct SpeedProbe {
  int speed = 1;
  int64_t longest_real_us = 0;  // the probe's longest cycle after warm-up, real time
  int cycles = 0;               // cycles measured
};

// The speed for cycles of `period_ms` whose longest takes `longest_real_us`
// of real time, from 1 to kMaxSpeed.
int SpeedForCycleCost(int period_ms, int64_t longest_real_us);

// Runs the probe (the simulator `self` under `faketime`) and picks the
// speed.  `out` hears what is done.  Returns false with the reason when
// the probe did not run.
bool FindAutoSpeed(const std::string& faketime, const std::string& self,
                   const SimOptions& options, const std::function<void(const std::string&)>& out,
                   SpeedProbe* probe, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_AUTOSPEED_H_
