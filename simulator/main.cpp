// vexa-simulator: rehearses a trading day on one machine (see Simulation.h
// for what a run does and SimOptions.h for the command line).
#include <cstdio>
#include <exception>
#include <string>

#include "Simulation.h"
#include "SimOptions.h"
#include "ToolPaths.h"
#include "os/StopSignal.h"

namespace {

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WriteErr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimOptions options;
  std::string error;
  if (!sim::ParseSimOptions(argc, argv, &options, &error)) {
    WriteErr("vexa-simulator: " + error + "\n" + sim::kSimUsage);
    return sim::kExitUsage;
  }
  if (options.help) {
    WriteOut(sim::kSimUsage);
    return sim::kExitOk;
  }
  sim::InstallStopSignals();
  try {
    sim::Simulation simulation(options, sim::BuiltToolPaths(), WriteOut, WriteErr);
    return simulation.Run();
  } catch (const std::exception& e) {
    // The children were stopped when their objects went out of scope.
    WriteErr(std::string("vexa-simulator: unexpected failure: ") + e.what() + "\n");
  } catch (...) {
    WriteErr("vexa-simulator: unexpected failure\n");
  }
  return sim::kExitSetup;
}
