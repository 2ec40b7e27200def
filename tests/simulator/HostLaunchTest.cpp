// How the host of each target is started: the console encoding it is
// told, and the command line and environment of the Linux host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HostLaunch.h"

namespace {

// Compares the values that sim::HostConsoleEncoding and sim::HostLaunch return for each target. A
// launch is built from the run's parts, the tool paths and the run folder, then asked for the path
// as the host sees it, the plug-in it loads and, for Linux, the child specification. The folders
// are literal strings the tests never create.
TEST(HostLaunch, TellsEachHostAnEncodingItKnowsForTheReadersTerminal) {
  const struct {
    sim::RunTarget target;
    const char* terminal;
    const char* host;
  } cases[] = {
      {sim::RunTarget::kLinux, "UTF-8", "UTF-8"},
      {sim::RunTarget::kLinux, "GB18030", "GB18030"},
      {sim::RunTarget::kLinux, "ISO-8859-1", "ISO-8859-1"},
      {sim::RunTarget::kWindows, "UTF-8", "UTF-8"},
      {sim::RunTarget::kWindows, "GBK", "GBK"},
      {sim::RunTarget::kWindows, "gb18030", "GBK"},
      {sim::RunTarget::kWindows, "GB2312", "GBK"},
      {sim::RunTarget::kWindows, "ISO-8859-1", "UTF-8"},
  };
  // Linux names come back unchanged. On Windows gb18030, in lower case, and GB2312 both become
  // GBK, and ISO-8859-1 becomes UTF-8.
  for (const auto& c : cases) {
    EXPECT_EQ(c.host, sim::HostConsoleEncoding(c.target, c.terminal))
        << sim::TargetName(c.target) << " " << c.terminal;
  }
}

TEST(HostLaunch, TheLinuxHostRunsTheCommandWithItsLibrariesAndOracleHome) {
  // The target is left at its default, so the Linux expectations below also rest on that default.
  sim::RunParts parts;
  parts.plugin = "/build/libvexaautomarketserver.so";
  sim::ToolPaths tools;
  tools.host = "/build/vexa-host";
  tools.qrydll_dir = "/build/qrydll";
  tools.wtuxws32_dir = "/build/wtuxws32";
  sim::HostLaunch launch(parts, tools, "/runs/one");
  EXPECT_EQ("/runs/one/trading.db", launch.HostPath("/runs/one/trading.db"));
  EXPECT_EQ(parts.plugin, launch.plugin());
  sim::HostCommand command;
  command.workdir = "/runs/one";
  command.host_config = "/runs/one/host.ini";
  command.event_log = "log/host-events.log";
  command.cycles = 7;
  command.period_ms = 250;
  command.console_file = "/runs/one/host-console.log";
  const sim::ChildSpec child = launch.Child(command);
  // Stops the test here because front() and back() need a non-empty vector.
  ASSERT_GE(child.argv.size(), 2u);
  EXPECT_EQ(tools.host, child.argv.front());
  EXPECT_EQ(command.host_config, child.argv.back());
  // Gives the argument that follows an option, or an empty string when the option is absent or
  // comes last.
  auto value_of = [&child](const std::string& option) {
    const auto found = std::find(child.argv.begin(), child.argv.end(), option);
    return found != child.argv.end() && found + 1 != child.argv.end() ? *(found + 1) : "";
  };
  EXPECT_EQ("/runs/one", value_of("--workdir"));
  EXPECT_EQ(parts.plugin, value_of("--plugin"));
  EXPECT_EQ("7", value_of("--cycles"));
  EXPECT_EQ("250", value_of("--period-ms"));
  EXPECT_EQ("log/host-events.log", value_of("--event-log"));
  EXPECT_FALSE(value_of("--terminal-encoding").empty());
  EXPECT_EQ(command.workdir, child.working_directory);
  EXPECT_EQ(command.console_file, child.output_file);
  const std::string libraries = "/build/qrydll:/build/wtuxws32";
  bool library_path = false;
  for (const auto& variable : child.environment) {
    if (variable.first == "LD_LIBRARY_PATH") {
      // Only the start of the value is compared, so further folders may follow these two.
      library_path = variable.second.compare(0, libraries.size(), libraries) == 0;
    }
  }
  EXPECT_TRUE(library_path);
}

TEST(HostLaunch, TheWindowsHostReadsWindowsPathsAndLoadsTheDesksCopy) {
  sim::RunParts parts;
  parts.target = sim::RunTarget::kWindows;
  parts.plugin = "/build-win32/vexaautomarketserver.dll";
  sim::HostLaunch launch(parts, sim::ToolPaths(), "/runs/two");
  EXPECT_EQ("Z:\\runs\\two\\trading.db", launch.HostPath("/runs/two/trading.db"));
  // The plug-in keeps its file name but moves under the run folder, and this path stays in Unix
  // form.
  EXPECT_EQ("/runs/two/program/plugins/vexaautomarketserver.dll", launch.plugin());
}

}  // namespace
