// What the summary tells of failed writes, read from the host's console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SummaryReport.h"
#include "WriteFailures.h"

namespace {

// Six console lines go in, since the literal ending in "left on " runs into the next one. The two
// ordinary task lines are dropped and the other four come back in console order.
TEST(SimulatorWriteFailures, TheConsoleLinesOfFailedWritesReachTheSummary) {
  const std::string console =
      "10:00:01 [1 成功] T1(1001) 方案启动: started\n"
      "LogFile::File::append() failed No space left on device\n"
      "vexa-host: cannot write the event-log file 'log/host-events.log': No space left on "
      "device; entries that do not fit are shown on the terminal only\n"
      "10:00:02 [2 警告] T1(1001) 运行: ok\n"
      "LogFile: records lost to failed writes: 12 (./log/CVexaMakeMarket*)\n"
      "vexa-host: 3 event-log entries could not be written to 'log/host-events.log'\n";
  const std::vector<std::string> lines = sim::WriteFailureLines(console);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("LogFile::File::append() failed No space left on device", lines[0]);
  EXPECT_EQ(0u, lines[1].find("vexa-host: cannot write the event-log file"));
  EXPECT_EQ(0u, lines[2].find("LogFile: records lost to failed writes: 12"));
  EXPECT_EQ(0u, lines[3].find("vexa-host: 3 event-log entries could not be written"));

  sim::RunReport report;
  report.outcome = "The host ran.";
  // FormatSummary takes a text-to-text function. This one returns its input, so the expected
  // strings can be written as they stand.
  auto same = [](const std::string& text) { return text; };
  // Without failed writes the heading is left out altogether, not shown above an empty list.
  EXPECT_EQ(std::string::npos, sim::FormatSummary(report, same).find(sim::kWriteFailuresLine));
  report.write_failures = lines;
  const std::string text = sim::FormatSummary(report, same);
  // The heading follows directly after the outcome, and the first failure is indented by two
  // spaces.
  EXPECT_NE(std::string::npos,
            text.find(std::string("The host ran.\n") + sim::kWriteFailuresLine + "\n  " + lines[0]))
      << text;
}

TEST(SimulatorWriteFailures, AFloodOfLinesIsCut) {
  std::string console;
  for (int i = 0; i < 25; ++i) console += "LogFile::File::append() failed Input/output error\n";
  const std::vector<std::string> lines = sim::WriteFailureLines(console);
  ASSERT_EQ(sim::kMaxWriteFailureLines + 1, lines.size());
  EXPECT_EQ("... and 15 more such lines", lines.back());
  EXPECT_TRUE(sim::WriteFailureLines("nothing failed\n").empty());
  // A console file that is not there gives an empty list.
  EXPECT_TRUE(sim::WriteFailureLinesOfFile("/no/such/console.log").empty());
}

}  // namespace
