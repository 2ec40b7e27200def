// The host program vexa-host, run as a desk runs it, driving the fixture
// plug-in (HostFixturePlugin.cpp).
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileModes.h"
#include "platform/child_process.h"
#include "program/HostExitCodes.h"
#include "HostTestFiles.h"

namespace {

// Upper limit for the captured output, 1048576 bytes.
constexpr std::size_t kMaxOutput = 1 << 20;

struct HostRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error
  std::string trace;   // what the fixture recorded
  std::string events;  // the event-log file
};

class HostProgramTest : public ::testing::Test {
 protected:
  // A scratch folder for each test keeps one test's trace and event log from being read as
  // another's.
  void SetUp() override { dir_ = host_test::MakeScratchDir(); }

  // Writes `config` to host.ini in the scratch folder and runs the host on
  // it with `extra` options (the fixture plug-in unless `extra` names
  // another).
  HostRun RunHost(const std::string& config, std::vector<std::string> extra = {}) {
    host_test::WriteFile(dir_ + "/host.ini", config);
    // The fixture's schemes are not the plug-in's: they start all the same.
    std::vector<std::string> argv = {HOST_PROGRAM_PATH, "--terminal-encoding", "UTF-8",
                                     "--period-ms", "0", "--force"};
    if (std::find(extra.begin(), extra.end(), "--plugin") == extra.end()) {
      argv.push_back("--plugin");
      argv.push_back(HOST_FIXTURE_PATH);
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(dir_ + "/host.ini");
    HostRun run;
    EXPECT_TRUE(platform::RunAndCaptureOutput(argv, kMaxOutput, &run.output, &run.exit_code));
    run.trace = host_test::ReadFile(dir_ + "/fixture-trace.txt");
    run.events = host_test::ReadFile(dir_ + "/log/host-events.log");
    return run;
  }

  // The trace lines that start with `prefix`.
  static std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      // An empty prefix matches every line, which is how callers get the whole text split up. A
      // line shorter than the prefix doesn't match.
      if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    }
    return lines;
  }

  std::string dir_;
};

// Two tasks that differ on purpose: T1 takes its parameter document from a file, T2 has one built
// from its values and logs each run. The message is due for T1 in cycle 2. Several tests depend on
// these handles, names and the 3 cycles.
const char kTwoSchemes[] =
    "[host]\n"
    "cycles = 3\n"
    "threads = single\n"
    "[identity]\n"
    "ip = 10.9.8.7\n"
    "mac = 00-11-22-33-44-55\n"
    "harddisk = CAFE0001\n"
    "[scheme]\n"
    "task = T1\n"
    "handle = 1001\n"
    "scheme_id = 12\n"
    "start_params = 100,0|1|2|3|4\n"
    "parameter_file = param.xml\n"
    "[scheme]\n"
    "task = T2\n"
    "handle = 1002\n"
    "scheme_id = 13\n"
    "start_params = log-runs\n"
    "strategy.BasicParam = 2|30|60\n"
    "[message]\n"
    "task = T1\n"
    "cycle = 2\n"
    "text = hello\n";

TEST_F(HostProgramTest, DrivesTheLifecycleInOrderWithItsArguments) {
  // parameter_file in the configuration is a bare name, so the file is put in the folder of
  // host.ini. Its line breaks test how the document passes through.
  host_test::WriteFile(dir_ + "/param.xml", "<r>\n<ErrorMsg code=\"0\" msg=\"\"/>\n</r>");
  HostRun run = RunHost(kTwoSchemes);
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;

  const std::string identity1 =
      "identity result=0 out=<schematask ip=\"10.9.8.7\" mac=\"00-11-22-33-44-55\" "
      "harddisk=\"CAFE0001\"/>";
  // The fixture records a line break inside a text as a backslash and an n, so the three-line
  // document stays on one trace line and the positions below hold.
  std::vector<std::string> expected = {
      "OnLoad service=set",
      "OnStart handle=1001 scheme=12 task=T1 start=100,0|1|2|3|4 unused=0",
      "param result=0 text=<r>\\n<ErrorMsg code=\"0\" msg=\"\"/>\\n</r>",
      "freed null",
      identity1,
      "eventlog result=0",
      "OnStart handle=1002 scheme=13 task=T2 start=log-runs unused=0",
  };
  std::vector<std::string> lines = Lines(run.trace, "");
  ASSERT_GE(lines.size(), expected.size() + 3) << run.trace;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], lines[i]);
  // The second scheme's document is built from its values.
  EXPECT_NE(std::string::npos, lines[7].find("BasicParam=\"2|30|60\"")) << lines[7];
  // Index 7 is the line right after the seven expected ones, the second scheme's parameter line.
  // The 13 is its scheme_id, not its handle 1002.
  EXPECT_NE(std::string::npos, lines[7].find("L_SCHEMA_ID=\"13\"")) << lines[7];

  std::vector<std::string> rest(lines.begin() + 11, lines.end());
  // Within a cycle the tasks run in configuration order, and a message arrives before the first
  // Run of its cycle: hello, set for cycle 2, comes between the last Run of cycle 1 and the first
  // of cycle 2. Both stops follow the last cycle, and the unload comes after them.
  std::vector<std::string> cycles = {
      "Run handle=1001 cycle=1 unused=0,0",
      "Run handle=1002 cycle=1 unused=0,0",
      "OnReceive task=T1 params=hello unused=0,0",
      "Run handle=1001 cycle=2 unused=0,0",
      "Run handle=1002 cycle=2 unused=0,0",
      "Run handle=1001 cycle=3 unused=0,0",
      "Run handle=1002 cycle=3 unused=0,0",
      "OnStop handle=1001 cycles=3 unused=0,0",
      "OnStop handle=1002 cycles=3 unused=0,0",
      "OnUnLoad",
  };
  EXPECT_EQ(cycles, rest);
}

TEST_F(HostProgramTest, ShowsEventLogInUtf8AndKeepsItInGbk) {
  host_test::WriteFile(dir_ + "/param.xml", "<r/>");
  HostRun run = RunHost(kTwoSchemes);
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  // The u8 literal is UTF-8, while the plain literal searched for in run.events below has the
  // bytes the file keeps.
  EXPECT_NE(std::string::npos, run.output.find(u8" [1 成功] T1(1001) 方案启动: 方案启动成功：T1\n"))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find(u8" [2 警告] T2(1002) 运行: 第3轮\n"));
  EXPECT_NE(std::string::npos, run.events.find("\t1001\tT1\t1\t方案启动\t方案启动成功：T1\n"))
      << run.events;
  std::size_t warnings = 0;
  for (const std::string& line : Lines(run.events, "")) {
    // The text stops before the cycle number, so it matches the entry of each cycle: 3 cycles of
    // T2 give 3 warnings. T1 doesn't have log-runs and its handle differs, so it adds none.
    if (line.find("\t1002\tT2\t2\t运行\t第") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(3u, warnings);
}

TEST_F(HostProgramTest, RunsEachSchemeOnItsOwnThreadInCycleOrder) {
  std::string config = "[host]\ncycles = 5\nthreads = per-scheme\n";
  for (int i = 1; i <= 3; ++i) {
    // Gives tasks T1 to T3 the handles 101 to 103 and the scheme ids 1 to 3.
    config += "[scheme]\ntask = T" + std::to_string(i) + "\nhandle = " +
              std::to_string(100 + i) + "\nscheme_id = " + std::to_string(i) + "\n";
  }
  HostRun run = RunHost(config);
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  for (int i = 1; i <= 3; ++i) {
    std::string handle = std::to_string(100 + i);
    // Lines of different threads may mix in any order, so each handle is filtered out first and
    // order is checked only within one scheme. The space at the end keeps a handle from matching a
    // longer one that starts with the same digits.
    std::vector<std::string> runs = Lines(run.trace, "Run handle=" + handle + " ");
    ASSERT_EQ(5u, runs.size()) << run.trace;
    for (int cycle = 1; cycle <= 5; ++cycle) {
      EXPECT_EQ("Run handle=" + handle + " cycle=" + std::to_string(cycle) + " unused=0,0",
                runs[cycle - 1]);
    }
    EXPECT_EQ(1u, Lines(run.trace, "OnStop handle=" + handle + " cycles=5").size());
  }
  // The unload must be the last line, after the stops of all three threads.
  EXPECT_EQ("OnUnLoad", Lines(run.trace, "").back());
}

TEST_F(HostProgramTest, RefusesTheIdentityOfAnotherScheme) {
  HostRun run = RunHost("[host]\ncycles = 1\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 12\n"
                        "start_params = identity-other\n");
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  // The refusal goes back to the plug-in as the result of its call; the host itself still ends
  // with kExitOk.
  EXPECT_EQ(1u, Lines(run.trace, "identity result=-921").size()) << run.trace;
}

TEST_F(HostProgramTest, ConfiguredFaultFailsTheServiceCall) {
  // The fault names a function, which of its calls to hit and the result to give. With call = 1
  // the first call of 3303 gets -61, and the fixture records it as its identity result.
  HostRun run = RunHost("[host]\ncycles = 1\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 12\n"
                        "[fault]\nfunction = 3303\ncall = 1\nresult = -61\n");
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  EXPECT_EQ(1u, Lines(run.trace, "identity result=-61").size()) << run.trace;
}

TEST_F(HostProgramTest, ConfiguredParameterFailureReachesThePlugin) {
  // parameter_result is what the call returns, while error_code and error_msg go into the
  // document. The plug-in has to receive both, so a failed call still hands over its text.
  HostRun run = RunHost("[host]\ncycles = 1\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 12\n"
                        "parameter_result = 5\nerror_code = 5\nerror_msg = down\n");
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  std::vector<std::string> param = Lines(run.trace, "param result=5 text=");
  ASSERT_EQ(1u, param.size()) << run.trace;
  EXPECT_NE(std::string::npos, param[0].find("<ErrorMsg code=\"5\" msg=\"down\"/>"));
}

TEST_F(HostProgramTest, FailedStartIsReportedAndTheTaskNeverRuns) {
  HostRun run = RunHost("[host]\ncycles = 2\n"
                        "[scheme]\ntask = T1\nhandle = 1\nscheme_id = 1\nstart_params = fail-start\n"
                        "[scheme]\ntask = T2\nhandle = 2\nscheme_id = 2\n");
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  // A task whose OnStart fails gets neither Run nor OnStop. T2 is not affected and runs both
  // cycles, and the exit code stays kExitOk.
  EXPECT_TRUE(Lines(run.trace, "Run handle=1 ").empty());
  EXPECT_TRUE(Lines(run.trace, "OnStop handle=1 ").empty());
  EXPECT_EQ(2u, Lines(run.trace, "Run handle=2 ").size());
  EXPECT_NE(std::string::npos,
            run.output.find("task T1 (handle 1): OnStart returned -1; the task does not run"))
      << run.output;
}

TEST_F(HostProgramTest, FailedRunIsShownAsAWarning) {
  HostRun run = RunHost("[host]\ncycles = 1\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 1\n"
                        "start_params = run-fails\n");
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  // The report names the task, its handle, the cycle and the returned value; a failed Run doesn't
  // change the exit code.
  EXPECT_NE(std::string::npos, run.output.find("task T1 (handle 1): cycle 1: Run returned -1"))
      << run.output;
}

TEST_F(HostProgramTest, UnknownFunctionGivesANonZeroResult) {
  HostRun run = RunHost("[host]\ncycles = 1\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 1\n"
                        "start_params = unknown-function\n");
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  // An unknown function is answered with -900 to the caller and doesn't end the host.
  EXPECT_EQ(1u, Lines(run.trace, "unknown result=-900").size()) << run.trace;
}

TEST_F(HostProgramTest, ReportsMessagesLeftAtUnload) {
  HostRun run = RunHost("[host]\ncycles = 2\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 1\n"
                        "start_params = leak\n");
  // The run itself completes; it is the message left over at unload that turns the exit code into
  // kExitPluginMisuse.
  EXPECT_EQ(host::kExitPluginMisuse, run.exit_code) << run.output;
  // Two messages for the identity call, then the leaked third.
  EXPECT_NE(std::string::npos,
            run.output.find("the plug-in left 1 of its 3 message objects undestroyed (messages 3)"))
      << run.output;
  EXPECT_NE(std::string::npos, run.events.find("undestroyed (messages 3)"));
}

TEST_F(HostProgramTest, SurvivesAndReportsBadUseOfMessages) {
  HostRun run = RunHost("[host]\ncycles = 2\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 1\n"
                        "start_params = misuse\n");
  EXPECT_EQ(host::kExitPluginMisuse, run.exit_code) << run.output;
  // Bad reads yield empty texts and bad calls yield negative results, so the fixture gets to the
  // end of its sequence and can record it in one line.
  EXPECT_EQ(1u, Lines(run.trace, "misuse null-column='' past-end='' bad-call=-901 "
                                 "foreign-release=-809")
                    .size())
      << run.trace;
  // Both cycles still run after the misuse, so it is counted and reported without stopping the
  // task.
  EXPECT_EQ(2u, Lines(run.trace, "Run handle=1 ").size());
  // The number is 3 because the identity call has already used messages 1 and 2.
  EXPECT_NE(std::string::npos,
            run.output.find("bad use of a host object: message 3 PutText: used before "
                            "StartRequest"))
      << run.output;
  // An exact total over the whole run: adding or dropping a misuse in the fixture, or a check in
  // the host, changes the 11.
  EXPECT_NE(std::string::npos, run.output.find("the plug-in misused host objects 11 times"))
      << run.output;
  EXPECT_EQ(1u, Lines(run.trace, "OnUnLoad").size());
}

TEST_F(HostProgramTest, MissingLibraryIsNamed) {
  host_test::WriteFile(dir_ + "/param.xml", "<r/>");
  HostRun run = RunHost(kTwoSchemes, {"--plugin", "/no/such/libplugin.so"});
  EXPECT_EQ(host::kExitPlugin, run.exit_code);
  EXPECT_NE(std::string::npos,
            run.output.find("vexa-host: cannot load the plug-in library '/no/such/libplugin.so'"))
      << run.output;
  // An empty trace shows that no plug-in code ran, not even OnLoad.
  EXPECT_EQ("", run.trace);
}

TEST_F(HostProgramTest, MissingExportIsNamed) {
  host_test::WriteFile(dir_ + "/param.xml", "<r/>");
  // This library lacks Run. The empty trace expected below means the host refuses it before OnLoad
  // has recorded anything.
  HostRun run = RunHost(kTwoSchemes, {"--plugin", HOST_FIXTURE_NORUN_PATH});
  EXPECT_EQ(host::kExitPlugin, run.exit_code);
  EXPECT_NE(std::string::npos,
            run.output.find(std::string("vexa-host: the plug-in library '") +
                            HOST_FIXTURE_NORUN_PATH + "' does not export 'Run'"))
      << run.output;
  EXPECT_EQ("", run.trace);
}

TEST_F(HostProgramTest, ConfigurationErrorNamesFileAndLine) {
  HostRun run = RunHost("[host]\ncycles = 1\nperiod = 5\n");
  EXPECT_EQ(host::kExitConfig, run.exit_code);
  // The third line of the configuration holds the unknown key, hence the 3. The whole output is
  // compared, so the host may print nothing besides this one message.
  EXPECT_EQ("vexa-host: " + dir_ + "/host.ini:3: unknown key 'period' in [host]\n", run.output);
}

TEST_F(HostProgramTest, BadCommandLineShowsUsage) {
  HostRun run = RunHost(kTwoSchemes, {"--cycles", "many"});
  EXPECT_EQ(host::kExitUsage, run.exit_code);
  // The message quotes the rejected value, and the usage text has to appear along with it.
  EXPECT_NE(std::string::npos,
            run.output.find("option --cycles needs a whole number of 0 or more, not 'many'"));
  EXPECT_NE(std::string::npos, run.output.find("usage: vexa-host"));
}

TEST_F(HostProgramTest, WorkdirOptionHoldsTheLogFolderAndTheTrace) {
  std::string workdir = dir_ + "/desk";
  host_test::WriteFile(dir_ + "/param.xml", "<r/>");
  std::filesystem::create_directories(workdir);
  HostRun run = RunHost(kTwoSchemes, {"--workdir", workdir});
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  EXPECT_EQ("", run.trace);  // not in the configuration's folder
  EXPECT_NE("", host_test::ReadFile(workdir + "/fixture-trace.txt"));
  EXPECT_NE("", host_test::ReadFile(workdir + "/log/host-events.log"));
  // The logs are the owner's only.
  EXPECT_EQ(0700, testsupport::PermissionBits(workdir + "/log"));
  EXPECT_EQ(0600, testsupport::PermissionBits(workdir + "/log/host-events.log"));
  EXPECT_NE(std::string::npos,
            run.output.find("no if-config.xml in the working directory " + workdir))
      << run.output;

  host_test::WriteFile(workdir + "/if-config.xml", "<if-config/>");
  run = RunHost(kTwoSchemes, {"--workdir", workdir});
  ASSERT_EQ(host::kExitOk, run.exit_code) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("no if-config.xml")) << run.output;
}

// Each shipped example runs with the fixture in place of the plug-in.
class HostProgramExampleTest : public HostProgramTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(HostProgramExampleTest, Runs) {
  // Builds its own command line because RunHost would write a host.ini, whereas here the shipped
  // file is used where it lies. The scratch folder as --workdir keeps the trace and log out of the
  // examples folder.
  std::vector<std::string> argv = {HOST_PROGRAM_PATH,  "--terminal-encoding", "UTF-8",
                                   "--plugin",         HOST_FIXTURE_PATH,     "--workdir",
                                   dir_,               "--cycles",            "2",
                                   "--period-ms",      "0",
                                   std::string(HOST_EXAMPLES_DIR) + "/" + GetParam()};
  std::string output;
  int exit_code = -1;
  ASSERT_TRUE(platform::RunAndCaptureOutput(argv, kMaxOutput, &output, &exit_code));
  EXPECT_EQ(host::kExitOk, exit_code) << output;
  std::string trace = host_test::ReadFile(dir_ + "/fixture-trace.txt");
  // The prefix counts the runs of every task, so 2 cycles give 2 lines only when an example has a
  // single scheme. One with two schemes would give 4 and fail here.
  EXPECT_EQ(2u, Lines(trace, "Run handle=").size()) << trace;
  EXPECT_EQ(1u, Lines(trace, "identity result=0").size()) << trace;
}

// The examples are listed by name, not searched for in the folder: a new one is tested only once
// it is added here.
INSTANTIATE_TEST_SUITE_P(Exchanges, HostProgramExampleTest,
                         ::testing::Values("shanghai.ini", "shenzhen.ini", "cffex.ini"));

}  // namespace
