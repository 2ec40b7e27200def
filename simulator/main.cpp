// vexa-simulator: rehearses a trading day on one machine (see Simulation.h
// for what a run does and SimOptions.h for the command line).
#include <cstdio>
#include <exception>
#include <string>

#include "SchemeCheck.h"
#include "Simulation.h"
#include "SimOptions.h"
#include "ToolPaths.h"
#include "check/CheckReport.h"
#include "os/StopSignal.h"
#include "report/ReportCommand.h"
#include "shared/CommandLine.h"
#include "text/TextEncoding.h"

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
  if (argc > 1 && std::string(argv[1]) == sim::report::kReportCommand) {
    return sim::report::RunReportCommand(argc, argv, WriteOut, WriteErr);
  }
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
  if (options.version) {
    WriteOut(cli::VersionText("vexa-simulator"));
    return sim::kExitOk;
  }
  if (options.check_only) {
    const auto findings = sim::CheckRunSchemes(options.host_config);
    WriteOut(host::ConvertTextForDisplay(
        host::check::FormatCheckReport(sim::CheckedSchemesName(options.host_config), findings),
        host::kUtf8Encoding, host::TerminalEncoding()));
    return findings.empty() ? host::check::kCheckClean : host::check::kCheckFaults;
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
