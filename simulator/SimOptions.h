// The command line of vexa-simulator:
//
//   vexa-simulator [--seconds N | --cycles N] [--period-ms N]
//                  [--workdir DIR] [--host-config FILE] [--database FILE]
//                  [--plugin FILE] [--force] [--risk-limits]
//                  [--speed N|auto] [--day]
//   vexa-simulator --check [--host-config FILE]
//   vexa-simulator -h | --help | --version
#ifndef SIMULATOR_SIMOPTIONS_H_
#define SIMULATOR_SIMOPTIONS_H_

#include <cstdint>
#include <string>

namespace sim {

constexpr int kDefaultSeconds = 60;
constexpr int kDefaultPeriodMs = 1000;
constexpr int kMaxSeconds = 24 * 3600;
constexpr int kMaxCycles = 1000000;
constexpr int kMinPeriodMs = 10;
constexpr int kMaxPeriodMs = 600000;
constexpr int kMaxSpeed = 1000;
constexpr int kMaxSeed = 2147483647;
// --speed auto: the speed is measured before the run.
constexpr int kSpeedAuto = 0;

struct SimOptions {
  bool help = false;
  bool version = false;
  bool check_only = false;     // --check: check the run's schemes and stop
  bool force = false;  // run even when the check finds faults
  bool risk_limits = false;  // --risk-limits: the shipped schemes with risk limits on
  int seconds = kDefaultSeconds;  // used when cycles is 0
  int cycles = 0;                 // per scheme; 0: run for `seconds`
  int period_ms = kDefaultPeriodMs;
  bool has_period = false;
  std::string workdir;      // "" = out/sim-YYYYMMDD-HHMMSS under the current directory
  std::string host_config;  // "" = the shipped schemes
  std::string database;     // "" = a fresh demo day
  std::string plugin;       // "" = the plug-in library of the build
  // "linux", "windows" (vexa-host.exe and the DLL under Wine), or "": the
  // target of the plug-in's name (a .dll is Windows), else Linux.
  std::string target;
  // How many times faster than real time the rehearsal's clock runs (every
  // process of the run on one clock); kSpeedAuto: the fastest at which the
  // host keeps pace.
  int speed = 1;
  bool has_speed = false;
  // A whole trading day: the clock starts before the opening call auction
  // and the run ends after the close.
  bool day = false;
  // The simulated market's seed (the market-data server's feed, the market
  // side's quotes, a day's path); unset: the market's own default.
  std::uint64_t seed = 0;
  bool has_seed = false;
};

extern const char kTargetLinux[];
extern const char kTargetWindows[];

extern const char kSimUsage[];

// Parses argv.  Returns false with a message for an unknown option, a
// missing or malformed value, or --seconds together with --cycles.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_SIMOPTIONS_H_
