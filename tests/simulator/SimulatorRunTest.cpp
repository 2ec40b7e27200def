// The real simulator, end to end: the real host, plug-in, query library,
// Tuxedo client and market-data server on loopback, for a few cycles.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "RunDatabase.h"
#include "RunSecrets.h"
#include "ShippedSchemes.h"
#include "Simulation.h"
#include "SmallFileSystem.h"
#include "dbclient/DbClientMessages.h"
#include "SummaryReport.h"
#include "os/ChildProcess.h"
#include "os/RunFiles.h"
#include "platform/file_system.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Starts the built simulator as a child process and judges it from outside: by its exit code, its
// output and the files in its run folder. RunSimulator collects the output line by line and can
// interrupt the run when a chosen line appears. The Expect helpers then look for the summary's
// headings and make sure that the reported child processes are gone. The tests cover a normal run,
// a run on the user's own files, Ctrl-C and starts that are refused. This limit, in milliseconds,
// keeps a hanging simulator from blocking the tests.
constexpr int kRunLimitMs = 120000;

// What a finished run leaves to check. The exit code stays at -1 if the program could not be
// started, so it matches none of the codes the tests expect.
struct Outcome {
  int exit_code = -1;
  std::string output;
};

// Runs the simulator with `args`; `on_line` may ask it to stop (SIGINT) by
// returning true.  `to_group` sends the signal to its process group, as a
// terminal's Ctrl-C does, instead of to the simulator alone.
template <typename OnLine>
Outcome RunSimulator(const std::vector<std::string>& args, OnLine on_line,
                     bool to_group = false) {
  Outcome outcome;
  sim::ChildProcess simulator;
  sim::ChildSpec launch;
  launch.argv = {VEXA_SIMULATOR_PROGRAM};
  launch.argv.insert(launch.argv.end(), args.begin(), args.end());
  launch.capture_output = true;
  std::string error;
  if (!simulator.Start(launch, &error)) {
    ADD_FAILURE() << error;
    return outcome;
  }
  std::string line;
  bool interrupted = false;
  for (int waited = 0; waited < kRunLimitMs; waited += 100) {
    while (simulator.ReadLine(0, &line)) {
      outcome.output += line + "\n";
      if (!interrupted && on_line(line)) {
        ::kill(to_group ? -simulator.pid() : simulator.pid(), SIGINT);
        interrupted = true;
      }
    }
    if (simulator.Wait(100, &outcome.exit_code)) break;
  }
  if (simulator.running()) {
    ADD_FAILURE() << "the simulator did not end in time";
    simulator.Stop(1000);
  }
  while (simulator.ReadLine(1000, &line)) outcome.output += line + "\n";
  return outcome;
}

// For runs that end by themselves: the callback never asks for a stop.
Outcome RunSimulator(const std::vector<std::string>& args) {
  return RunSimulator(args, [](const std::string&) { return false; });
}

// The pids the simulator reported for its children.
std::vector<int> ChildPids(const std::string& output) {
  std::vector<int> pids;
  // Matches text such as "(pid 1234)" and captures the digits alone.
  const std::regex pid("\\(pid ([0-9]+)\\)");
  for (std::sregex_iterator it(output.begin(), output.end(), pid), end; it != end; ++it) {
    pids.push_back(std::atoi((*it)[1].str().c_str()));
  }
  return pids;
}

// Must be called after the simulator has ended. Signal 0 sends nothing and only asks whether the
// process exists; a zombie still counts as existing, so a child that nobody reaped fails the check
// too.
void ExpectChildrenGone(const std::string& output) {
  const std::vector<int> pids = ChildPids(output);
  // Without this, output that names no pid would pass, as the loop below would have nothing to
  // check.
  EXPECT_GE(pids.size(), 2u) << output;
  for (int pid : pids) EXPECT_NE(0, ::kill(pid, 0)) << "pid " << pid << " still runs";
}

// Checks only that the headings are there, so it suits a completed run as well as an interrupted
// one.
void ExpectSummary(const std::string& output) {
  for (const char* heading : {sim::kSummaryHeading, sim::kSchemesHeading, sim::kEventLogHeading,
                              sim::kFilesHeading}) {
    EXPECT_NE(std::string::npos, output.find(heading)) << heading << "\n" << output;
  }
}

TEST(SimulatorRun, AShortRunOfTheShippedSchemesEndsWithItsSummary) {
  const std::string folder = simtest::NewTempFolder("run") + "/run";
  const Outcome outcome =
      RunSimulator({"--workdir", folder, "--cycles", "3", "--period-ms", "200"});
  EXPECT_EQ(0, outcome.exit_code) << outcome.output;
  ExpectSummary(outcome.output);
  ExpectChildrenGone(outcome.output);
  EXPECT_NE(std::string::npos, outcome.output.find("ended with status 0")) << outcome.output;
  for (const char* scheme : {"scheme 102", "scheme 203", "scheme 704", "scheme 201"}) {
    EXPECT_NE(std::string::npos, outcome.output.find(scheme)) << scheme;
  }
  EXPECT_NE(std::string::npos, outcome.output.find("cycles: 3 (every planned cycle ran)"))
      << outcome.output;
  // The plug-in connected and enciphered the plain password in the file.
  const std::string config = simtest::ReadFile(folder + "/if-config.xml");
  EXPECT_TRUE(std::regex_search(config, std::regex("<password>[0-9A-F]{32}</password>")))
      << config;
  EXPECT_NE(std::string::npos, simtest::ReadFile(folder + "/log/host-events.log").find("started"));
  // The run's Oracle client answers its version as the desk's does: the
  // plug-in's logs carry no version alarm that the layout would cause.
  std::string logs;
  for (const std::string& name : sim::ListFolder(folder + "/log")) {
    if (name.compare(0, 15, "CVexaMakeMarket") == 0) logs += simtest::ReadFile(folder + "/log/" + name);
  }
  EXPECT_NE(std::string::npos, logs.find(kMsgVersionsMatch)) << "the versions were compared";
  EXPECT_EQ(std::string::npos, logs.find(kMsgVersionsDiffer));
  // The host's order and cancel services work on the run's database, and
  // the market ran beside it: fill passes and a quote request at least.
  EXPECT_NE(std::string::npos,
            simtest::ReadFile(folder + "/host.ini").find("database = " + folder + "/trading.db"));
  EXPECT_NE(std::string::npos, outcome.output.find(sim::kMarketHeading)) << outcome.output;
  std::smatch market;
  ASSERT_TRUE(std::regex_search(outcome.output, market,
                                std::regex("fill passes: ([0-9]+) \\(([0-9]+) fills")))
      << outcome.output;
  EXPECT_GE(std::stoi(market[1].str()), 1) << outcome.output;
  ASSERT_TRUE(std::regex_search(
      outcome.output, market,
      std::regex("quote requests raised on the financial futures exchange: ([0-9]+)")))
      << outcome.output;
  EXPECT_GE(std::stoi(market[1].str()), 1) << outcome.output;
  EXPECT_EQ(std::string::npos, outcome.output.find("not done:")) << outcome.output;
  // The host was reaped by the simulator, which tells its peak resident
  // set: at least the plug-in and the host program's own pages.
  EXPECT_NE(std::string::npos, outcome.output.find(sim::kResourcesHeading)) << outcome.output;
  std::smatch peak;
  ASSERT_TRUE(std::regex_search(outcome.output, peak,
                                std::regex("host peak RSS: +[0-9]+\\.[0-9] MiB \\(([0-9]+) KiB\\)")))
      << outcome.output;
  EXPECT_GT(std::stoll(peak[1].str()), 1024) << outcome.output;
}

// The lines of `text`; the last one is "" when the text ends with a line
// feed, so a cut last line shows.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A run whose folder is a small file system that fills up: the plug-in's
// log, the host's event log and the database run out of room.  The run
// does not end as if all went well, the operator sees what was lost, and
// no file is left damaged: whole lines only in the logs, the installation
// file whole.
// The same day without and with risk limits, through the real host and
// plug-in, then the two reports side by side.
TEST(SimulatorRun, TheRiskLimitsRunHoldsItsLimitAndComparesWithARunWithout) {
  const std::string base = simtest::NewTempFolder("risk");
  const Outcome without =
      RunSimulator({"--workdir", base + "/without", "--cycles", "6", "--period-ms", "300"});
  ASSERT_EQ(0, without.exit_code) << without.output;
  EXPECT_EQ(std::string::npos, without.output.find("largest net change"));
  const Outcome with = RunSimulator(
      {"--workdir", base + "/with", "--risk-limits", "--cycles", "6", "--period-ms", "300"});
  ASSERT_EQ(0, with.exit_code) << with.output;
  ExpectSummary(with.output);
  EXPECT_NE(std::string::npos, simtest::ReadFile(base + "/with/host.ini").find("RiskPositionLimit"));
  // Each quoting scheme's line: Shanghai, Shenzhen, financial futures.
  std::size_t held = 0;
  for (std::size_t at = with.output.find("limit 30: held"); at != std::string::npos;
       at = with.output.find("limit 30: held", at + 1)) {
    ++held;
  }
  EXPECT_EQ(3u, held) << with.output;
  EXPECT_EQ(std::string::npos, with.output.find("NOT held")) << with.output;
  const Outcome compared = RunSimulator({"compare", base + "/without", base + "/with"});
  ASSERT_EQ(0, compared.exit_code) << compared.output;
  for (const char* row : {"presence", "P&L at mid", "largest |position| of an option",
                          "largest |net delta| of an underlying"}) {
    EXPECT_NE(std::string::npos, compared.output.find(row)) << row;
  }
  EXPECT_NE(std::string::npos,
            simtest::ReadFile(base + "/with/comparison.txt").find("scheme 102"));
}

TEST(SimulatorRun, AFullDiskIsToldAndLeavesNoHalfWrittenFile) {
  const std::string base = simtest::NewTempFolder("fulldisk");
  testsupport::SmallFileSystem disk(base + "/disk", 360);
  if (!disk.available()) GTEST_SKIP() << "no small file system: " << disk.why();
  const Outcome outcome =
      RunSimulator({"--workdir", disk.path(), "--cycles", "20", "--period-ms", "100"});
  EXPECT_EQ(3, outcome.exit_code) << outcome.output;
  ExpectSummary(outcome.output);
  ExpectChildrenGone(outcome.output);
  const bool status_told = outcome.output.find("ended with status 5") != std::string::npos;
  const bool lines_told = outcome.output.find(sim::kWriteFailuresLine) != std::string::npos;
  EXPECT_TRUE(status_told || lines_told) << outcome.output;

  const std::vector<std::string> events =
      SplitLines(simtest::ReadFile(disk.path() + "/log/host-events.log"));
  ASSERT_GT(events.size(), 1u);
  EXPECT_EQ("", events.back()) << "the event log ends in a cut entry";
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_EQ(5, std::count(events[i].begin(), events[i].end(), '\t')) << events[i];
  }
  int logs = 0;
  for (const std::string& name : sim::ListFolder(disk.path() + "/log")) {
    if (name.rfind("CVexaMakeMarket.", 0) != 0) continue;
    ++logs;
    // A record may hold line feeds of its message; it ends with its
    // source and line.
    const std::string text = simtest::ReadFile(disk.path() + "/log/" + name);
    const std::string tail = text.substr(text.size() > 200 ? text.size() - 200 : 0);
    EXPECT_TRUE(text.empty() || std::regex_search(tail, std::regex(" - [^ \n]+:[0-9]+\n$")))
        << name << " ends in a cut record: " << tail;
  }
  EXPECT_GE(logs, 1);
  const std::string config = simtest::ReadFile(disk.path() + "/if-config.xml");
  EXPECT_NE(std::string::npos, config.find("</if-config>")) << config;
  EXPECT_TRUE(std::regex_search(config, std::regex("<password>[^<]+</password>"))) << config;
}

// The database and configuration are made first, as a user would have them, and then given by
// name. The run must work on copies in its own folder.
TEST(SimulatorRun, RunsTheUsersHostConfigurationOnACopyOfTheUsersDatabase) {
  const std::string base = simtest::NewTempFolder("own");
  const std::string database = base + "/desk.db";
  sim::RunSecrets desk;
  std::string error, note;
  ASSERT_TRUE(sim::MakeRunSecrets(&desk, &error)) << error;
  ASSERT_TRUE(sim::SeedRunDatabase(database, desk, &note, &error)) << error;
  // The whole file is kept in memory, to be compared byte for byte after the run.
  const std::string before = simtest::ReadFile(database);
  const std::string config = base + "/desk.ini";
  // Entry 2 of the shipped schemes is scheme 704, the only scheme this configuration has.
  ASSERT_TRUE(sim::WritePrivateFile(config,
                                    "[host]\nperiod_ms = 150\n\n" + sim::ShippedSchemes()[2].text,
                                    &error))
      << error;

  const Outcome outcome = RunSimulator({"--workdir", base + "/run", "--cycles", "2",
                                        "--host-config", config, "--database", database});
  EXPECT_EQ(0, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("rehearsing on a copy of " + database));
  // The command line gives no period, so the 150 ms of the user's file apply and not the default
  // of 1000.
  EXPECT_NE(std::string::npos, outcome.output.find("one every 150 ms")) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("scheme 704, handle 7704")) << outcome.output;
  // Proves that the shipped schemes are not added to the user's own.
  EXPECT_EQ(std::string::npos, outcome.output.find("scheme 102")) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("host configuration:  " + config +
                                                   " (the run's copy: " + base +
                                                   "/run/host.ini)"))
      << outcome.output;
  // The run's copy of the configuration must name the run's copy of the database, or the host
  // would write to the user's file.
  EXPECT_NE(std::string::npos, simtest::ReadFile(base + "/run/host.ini")
                                   .find("database = " + base + "/run/trading.db"));
  ExpectChildrenGone(outcome.output);
  EXPECT_EQ(before, simtest::ReadFile(database)) << "the user's database was written";
}

TEST(SimulatorRun, CtrlCStopsTheRunAndStillSummarises) {
  const std::string folder = simtest::NewTempFolder("ctrlc") + "/run";
  // The planned 60 seconds are only an upper bound; the run is interrupted at the first line that
  // reports progress, when it is already under way.
  const Outcome outcome = RunSimulator({"--workdir", folder, "--seconds", "60"},
                                       [](const std::string& line) {
                                         return line.find("progress every") != std::string::npos;
                                       });
  // 128 plus the signal number, 2 for SIGINT: the shell's usual code for a program ended by
  // Ctrl-C.
  EXPECT_EQ(130, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("Stopped by Ctrl-C")) << outcome.output;
  ExpectSummary(outcome.output);
  ExpectChildrenGone(outcome.output);
}

TEST(SimulatorRun, AMissingPluginLibraryIsNamedAndNothingStarts) {
  const std::string base = simtest::NewTempFolder("noplugin");
  const Outcome outcome = RunSimulator(
      {"--workdir", base + "/run", "--cycles", "3", "--plugin", base + "/libmissing.so"});
  EXPECT_EQ(sim::kExitSetup, outcome.exit_code);
  EXPECT_NE(std::string::npos, outcome.output.find("the plug-in library " + base +
                                                   "/libmissing.so is missing: it has not been built"))
      << outcome.output;
  EXPECT_FALSE(sim::IsFolder(base + "/run")) << "no run folder for a run that cannot start";
  EXPECT_TRUE(ChildPids(outcome.output).empty());
}

// A file the target's host cannot load as its plug-in is refused with the
// reason before anything is made or started; a *.dll is taken for the
// Windows target.
TEST(SimulatorRun, APluginOfTheWrongKindIsRefusedWithTheReasonAndNothingStarts) {
  const std::string base = simtest::NewTempFolder("wrongplugin");
  std::string error;
  ASSERT_TRUE(sim::WritePrivateFile(base + "/notes.dll", "not a library\n", &error)) << error;
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--target", "windows", "--plugin", VEXA_PLUGIN_LIBRARY},
       "is a Linux library (ELF "},
      {{"--plugin", VEXA_QRYDLL_LIBRARY}, "exports none of a strategy plug-in's entry points"},
      {{"--plugin", base + "/notes.dll"},
       "is not a library of either target (it starts with neither the ELF nor the MZ "
       "signature); the Windows host loads a PE 32-bit i386 DLL"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--workdir", base + "/run", "--cycles", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome outcome = RunSimulator(args);
    EXPECT_EQ(sim::kExitSetup, outcome.exit_code) << outcome.output;
    EXPECT_NE(std::string::npos, outcome.output.find(c.says)) << outcome.output;
    EXPECT_FALSE(sim::IsFolder(base + "/run")) << outcome.output;
    EXPECT_TRUE(ChildPids(outcome.output).empty()) << outcome.output;
  }
}

// A host that refuses to run has its own words shown on the terminal, not
// only in its console file.
TEST(SimulatorRun, AHostThatRefusesToRunHasItsReasonShown) {
  const std::string base = simtest::NewTempFolder("hostrefuses");
  const std::string host = base + "/vexa-host";
  std::string error;
  ASSERT_TRUE(sim::WritePrivateFile(
      host, "#!/bin/sh\necho 'vexa-host: cannot load the plug-in: invalid ELF header'\nexit 3\n",
      &error))
      << error;
  ASSERT_EQ(0, ::chmod(host.c_str(), 0700));
  sim::ToolPaths tools = sim::BuiltToolPaths();
  tools.host = host;
  sim::SimOptions options;
  options.workdir = base + "/run";
  options.cycles = 1;
  std::string out, err;
  sim::Simulation simulation(
      options, tools, [&out](const std::string& text) { out += text; },
      [&err](const std::string& text) { err += text; });
  EXPECT_EQ(sim::kExitRunFailed, simulation.Run()) << out << err;
  EXPECT_NE(std::string::npos, err.find("the host ended with status 3 (the plug-in library or one "
                                        "of its exports is missing); the end of " +
                                        base + "/run/host-console.log:\n"
                                        "  vexa-host: cannot load the plug-in: invalid ELF header"))
      << err;
}

TEST(SimulatorRun, TheCheckPassesTheShippedSchemesAndAFaultStopsTheRunBeforeItStarts) {
  Outcome outcome = RunSimulator({"--check"});
  EXPECT_EQ(0, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("shipped schemes: no fault found"))
      << outcome.output;

  const std::string base = simtest::NewTempFolder("checkfault");
  std::string scheme = sim::ShippedSchemes()[0].text;
  for (std::size_t at; (at = scheme.find("BuyModify>")) != std::string::npos;) {
    scheme.replace(at, 10, "BuyModfy>");
  }
  std::string error;
  ASSERT_TRUE(sim::WritePrivateFile(base + "/host.ini", scheme, &error)) << error;
  outcome = RunSimulator({"--check", "--host-config", base + "/host.ini"});
  EXPECT_EQ(1, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos,
            outcome.output.find("unknown tag <BuyModfy> in PriceModify: did you mean BuyModify?"))
      << outcome.output;

  outcome = RunSimulator(
      {"--workdir", base + "/run", "--cycles", "1", "--host-config", base + "/host.ini"});
  EXPECT_EQ(sim::kExitSetup, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("not started")) << outcome.output;
  EXPECT_FALSE(sim::IsFolder(base + "/run")) << "no run folder for a run that cannot start";
}

TEST(SimulatorRun, BadLinesAndAnOldRunFolderAreRefused) {
  Outcome outcome = RunSimulator({"--cycles", "3", "--seconds", "3"});
  EXPECT_EQ(sim::kExitUsage, outcome.exit_code);
  EXPECT_NE(std::string::npos, outcome.output.find("not both")) << outcome.output;

  const std::string base = simtest::NewTempFolder("oldrun");
  std::string error;
  ASSERT_TRUE(sim::WritePrivateFile(base + "/keep.txt", "an earlier run", &error)) << error;
  outcome = RunSimulator({"--workdir", base, "--cycles", "1"});
  EXPECT_EQ(sim::kExitSetup, outcome.exit_code);
  EXPECT_NE(std::string::npos, outcome.output.find("is not empty")) << outcome.output;
  EXPECT_EQ("an earlier run", simtest::ReadFile(base + "/keep.txt"));

  outcome = RunSimulator({"--help"});
  EXPECT_EQ(0, outcome.exit_code);
  EXPECT_NE(std::string::npos, outcome.output.find("--host-config FILE"));
}

// A speed far beyond what the host keeps up with: each cycle's real cost
// times 200 is seconds of the run's clock.  The run is not cut short: every
// planned cycle runs, late, the run says so as it happens and in the
// summary, and ends with status 0.
TEST(SimulatorRun, ASpeedTheHostCannotKeepUpWithIsReportedAndTheRunStillCompletes) {
  const std::string folder = simtest::NewTempFolder("pace") + "/run";
  const Outcome outcome =
      RunSimulator({"--workdir", folder, "--cycles", "12", "--speed", "200"});
  EXPECT_EQ(0, outcome.exit_code) << outcome.output;
  ExpectSummary(outcome.output);
  ExpectChildrenGone(outcome.output);
  const std::string& out = outcome.output;
  EXPECT_NE(std::string::npos, out.find("on one clock 200 times as fast as real time")) << out;
  EXPECT_NE(std::string::npos, out.find("The host ran for")) << out;
  EXPECT_EQ(std::string::npos, out.find("stopped early")) << out;
  EXPECT_EQ(std::string::npos, out.find("time limit")) << out;
  // Said during the run, before the summary.
  const std::size_t told = out.find("vexa-simulator: the host falls behind at x200: ");
  ASSERT_NE(std::string::npos, told) << out;
  EXPECT_LT(told, out.find(sim::kSummaryHeading));
  const std::size_t pace = out.find("-- Pace --");
  ASSERT_NE(std::string::npos, pace) << out;
  const std::string pace_lines = out.substr(pace);
  EXPECT_NE(std::string::npos, pace_lines.find("clock:    x200 (libfaketime), 12 cycles planned"))
      << pace_lines;
  EXPECT_NE(std::string::npos, pace_lines.find(": achieved x")) << pace_lines;
  // Every scheme ran all its cycles; the late ones are counted.
  const std::regex scheme_line(": 12 of 12 cycles ran, ([0-9]+) late");
  int schemes = 0, late = 0;
  for (std::sregex_iterator it(pace_lines.begin(), pace_lines.end(), scheme_line), end; it != end;
       ++it) {
    ++schemes;
    late += std::atoi((*it)[1].str().c_str());
  }
  EXPECT_EQ(static_cast<int>(sim::ShippedSchemes().size()), schemes) << pace_lines;
  EXPECT_GT(late, 0) << pace_lines;
  const std::regex total(
      "the host did not keep pace at x200: ([0-9]+) cycles started late, 0 did not run");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(pace_lines, found, total)) << pace_lines;
  EXPECT_EQ(late, std::atoi(found[1].str().c_str()));
  // The host recorded its cycles on the run's clock.
  EXPECT_TRUE(platform::FileExists(folder + "/host-cycles.txt"));
}

// On the fast clock the terminal's Ctrl-C (to the whole process group)
// stops the run with its summary, as at real time: libfaketime's wrapper
// leaves the signal to the simulator it runs.
TEST(SimulatorRun, CtrlCOnTheFastClockStopsTheRunAndStillSummarises) {
  const std::string folder = simtest::NewTempFolder("fastctrlc") + "/run";
  const Outcome outcome = RunSimulator(
      {"--workdir", folder, "--seconds", "3600", "--speed", "20"},
      [](const std::string& line) { return line.find("progress every") != std::string::npos; },
      true);
  EXPECT_EQ(130, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("Stopped by Ctrl-C")) << outcome.output;
  ExpectSummary(outcome.output);
  ExpectChildrenGone(outcome.output);
}

// --speed auto measures the host's cycles in a probe run of its own, then
// runs at the speed it found, and the probe's folder is gone.
TEST(SimulatorRun, SpeedAutoMeasuresTheCyclesAndRunsAtTheSpeedItFound) {
  const std::string folder = simtest::NewTempFolder("autospeed") + "/run";
  const Outcome outcome = RunSimulator({"--workdir", folder, "--cycles", "3", "--speed", "auto"});
  EXPECT_EQ(0, outcome.exit_code) << outcome.output;
  ExpectSummary(outcome.output);
  std::smatch found;
  const std::regex chosen("the longest cycle took [0-9.]+ ms of real time; running at x([0-9]+)");
  ASSERT_TRUE(std::regex_search(outcome.output, found, chosen)) << outcome.output;
  const int speed = std::atoi(found[1].str().c_str());
  EXPECT_GE(speed, 1);
  EXPECT_LE(speed, sim::kMaxSpeed);
  const std::string clock =
      speed == 1 ? std::string("real time") : "x" + std::to_string(speed) + " (libfaketime)";
  EXPECT_NE(std::string::npos, outcome.output.find("clock:    " + clock)) << outcome.output;
  const std::regex probe("in (/[^ \n]*vexa-speed-probe-[^/ \n]*)/run");
  ASSERT_TRUE(std::regex_search(outcome.output, found, probe)) << outcome.output;
  EXPECT_FALSE(sim::IsFolder(found[1].str()));
}

TEST(SimulatorRun, TheWindowsTargetRefusesTheFastClockWithTheReason) {
  const std::string folder = simtest::NewTempFolder("winspeed") + "/run";
  const Outcome outcome =
      RunSimulator({"--workdir", folder, "--target", "windows", "--speed", "10"});
  EXPECT_EQ(sim::kExitUsage, outcome.exit_code) << outcome.output;
  EXPECT_NE(std::string::npos, outcome.output.find("libfaketime cannot speed up Wine"))
      << outcome.output;
  EXPECT_FALSE(platform::FileExists(folder));
}

}  // namespace
