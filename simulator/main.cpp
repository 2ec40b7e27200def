// vexa-simulator: rehearses a trading day on one machine (see Simulation.h
// for what a run does and SimOptions.h for the command line).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "AutoSpeed.h"
#include "FastClock.h"
#include "RunParts.h"
#include "SchemeCheck.h"
#include "Simulation.h"
#include "SimOptions.h"
#include "ToolPaths.h"
#include "TradingDay.h"
#include "check/CheckReport.h"
#include "os/RealTime.h"
#include "os/RunFiles.h"
#include "os/StopSignal.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "report/ReportCommand.h"
#include "report/RunComparison.h"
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

// The command line again, with the speed that was chosen in place of
// "auto".
std::vector<std::string> ArgumentsWithSpeed(int argc, char** argv, int speed) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(argv[i]);
    if (arguments.back() == "--speed" && i + 1 < argc) {
      arguments.push_back(std::to_string(speed));
      ++i;
    }
  }
  return arguments;
}

// A build with AddressSanitizer (the tests' sanitized build) checks that
// its runtime is the first library loaded; under libfaketime, which is
// preloaded ahead of it, the simulator, the host and the server would
// stop at once.  The order does not matter for what is checked.
void LetTheSanitizerRunAfterLibfaketime() {
#if defined(__SANITIZE_ADDRESS__)
  std::string options;
  platform::ReadEnvironmentVariable("ASAN_OPTIONS", &options);
  platform::WriteEnvironmentVariable(
      "ASAN_OPTIONS", (options.empty() ? "" : options + ":") + "verify_asan_link_order=0");
#endif
}

// A run on a fast clock, or a day (whose clock starts before the opening),
// runs again under libfaketime.  Returns an exit status when it cannot.
int RunOnFastClock(int argc, char** argv, const sim::SimOptions& options) {
  LetTheSanitizerRunAfterLibfaketime();
  std::string error;
  sim::RunParts parts;
  if (options.target != sim::kTargetWindows &&
      !sim::FindRunParts(options, sim::BuiltToolPaths(), &parts, &error)) {
    WriteErr("vexa-simulator: " + error + "\n");
    return sim::kExitSetup;
  }
  if (options.target == sim::kTargetWindows || parts.target == sim::RunTarget::kWindows) {
    WriteErr(std::string("vexa-simulator: ") + sim::kNoFastClockUnderWine + "\n");
    return sim::kExitUsage;
  }
  const std::string faketime = sim::FindOnPath(sim::kFaketimeProgram);
  if (faketime.empty()) {
    WriteErr(std::string("vexa-simulator: --speed and --day need libfaketime's '") +
             sim::kFaketimeProgram + "' program: install the Debian package " +
             sim::kFaketimeProgram + " (scripts/install-deps.sh does)\n");
    return sim::kExitSetup;
  }
  int speed = options.speed;
  if (speed == sim::kSpeedAuto) {
    sim::SpeedProbe probe;
    if (!sim::FindAutoSpeed(faketime, sim::SelfProgramPath(), options, WriteOut, &probe,
                            &error)) {
      WriteErr("vexa-simulator: --speed auto: " + error + "\n");
      return sim::kExitSetup;
    }
    speed = probe.speed;
  }
  const int64_t offset =
      options.day ? sim::DayClockOffset(platform::CurrentClock()->NowSeconds()) : 0;
  error = sim::ExecWithVariable(
      sim::FastClockCommand(faketime, sim::FakeTimeFormat(speed, offset), sim::SelfProgramPath(),
                            ArgumentsWithSpeed(argc, argv, speed)),
      sim::kFastClockVariable, std::to_string(speed));
  WriteErr("vexa-simulator: " + error + "\n");
  return sim::kExitSetup;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == sim::report::kReportCommand) {
    return sim::report::RunReportCommand(argc, argv, WriteOut, WriteErr);
  }
  if (argc > 1 && std::string(argv[1]) == sim::report::kCompareCommand) {
    return sim::report::RunCompareCommand(argc, argv, WriteOut, WriteErr);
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
    const auto findings = sim::CheckRunSchemes(options.host_config, options.risk_limits);
    WriteOut(host::ConvertTextForDisplay(
        host::check::FormatCheckReport(sim::CheckedSchemesName(options.host_config), findings),
        host::kUtf8Encoding, host::TerminalEncoding()));
    return findings.empty() ? host::check::kCheckClean : host::check::kCheckFaults;
  }
  if ((options.speed != 1 || options.day) && std::getenv(sim::kFastClockVariable) == nullptr) {
    return RunOnFastClock(argc, argv, options);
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
