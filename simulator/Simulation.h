// One run of the trading-day simulator, from the run folder to the
// summary, step by step:
//   1. the run folder with log/, its secrets, the host's target, host.ini
//      for the run's length (RunLength.h);
//   2. the trading database (a fresh demo day, or a copy of the user's);
//   3. the market's side and the market-data server on a free loopback
//      port, then if-config.xml and pricing.ini;
//   4. the host with the plug-in and the schemes, watched until the run
//      ends, with a progress line every few seconds (RunLoop.h);
//   5. the host and the server stopped again (on every path: errors and
//      Ctrl-C too);
//   6. the summary (RunOutcome.h, SummaryReport.h) and the report.
#ifndef SIMULATOR_SIMULATION_H_
#define SIMULATOR_SIMULATION_H_

#include <functional>
#include <string>

#include "SimOptions.h"
#include "ToolPaths.h"

namespace sim {

// Exit statuses of vexa-simulator.
constexpr int kExitOk = 0;
// A part is missing, the run's schemes have faults, or the run could not be
// set up (nothing was left running).
constexpr int kExitSetup = 1;
// The command line is wrong.
constexpr int kExitUsage = 2;
// The run took place but did not complete: the host failed, misused
// objects, or had to be stopped at the time limit.
constexpr int kExitRunFailed = 3;
// Ctrl-C (or a termination request) stopped the run.
constexpr int kExitInterrupted = 130;

class Simulation {
 public:
  using Output = std::function<void(const std::string& text)>;

  // `out` receives progress and the summary, `err` the errors.
  Simulation(SimOptions options, ToolPaths tools, Output out, Output err);

  // Runs everything; returns an exit status above.
  int Run();

 private:
  SimOptions options_;
  ToolPaths tools_;
  Output out_;
  Output err_;
};

}  // namespace sim

#endif  // SIMULATOR_SIMULATION_H_
