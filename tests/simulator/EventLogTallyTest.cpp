// Counting the host's event-log file as it grows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EventLogTally.h"
#include "SummaryReport.h"
#include "eventlog/EventLogMessages.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Binary append keeps "\n" as one byte and adds to what is there, the way a log grows. The
// function returns void because ASSERT_NE needs that.
void Append(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  ASSERT_NE(nullptr, file);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

TEST(SimulatorEventLogTally, CountsByTypeHandleAndTitleAsTheFileGrows) {
  const std::string path = simtest::NewTempFolder("events") + "/host-events.log";
  sim::EventLogTally tally;
  tally.Update(path);  // no file yet
  EXPECT_EQ(0, tally.plugin().total());

  // The fields are time, handle, name, type, title and message, split by tabs; a further tab
  // belongs to the message. Handle 0 marks the host's own entries. The last line stops in
  // mid-word, so the first count of plugin entries is 2, not 3.
  Append(path,
         "2026-12-22 10:00:00.000\t0\tvexa-host\t1\thost\ttask A (handle 11) started (scheme 1)\n"
         "2026-12-22 10:00:00.000\t0\tvexa-host\t3\thost\ttask B (handle 12): OnStart returned -1; "
         "the task does not run\n"
         "2026-12-22 10:00:01.000\t11\tA\t1\ttitle one\tmessage\twith a tab\n"
         "2026-12-22 10:00:01.000\t11\tA\t3\ttitle two\tmessage\n"
         "2026-12-22 10:00:02.000\t11\tA\t3\ttitle two\tmes");
  tally.Update(path);
  EXPECT_EQ(2, tally.plugin().total());
  EXPECT_EQ(2, tally.host().total());
  EXPECT_EQ(1, tally.host().failure);

  // "sage" completes the pending line, which counts once now. Type "#7" is neither success nor
  // failure and goes to other, and the last line is skipped, so the plugin total is 2 + 1 + 1 = 4.
  Append(path, "sage\n2026-12-22 10:00:03.000\t12\tB\t#7\tstrange\tx\nnot an entry\n");
  tally.Update(path);
  EXPECT_EQ(4, tally.plugin().total());
  EXPECT_EQ(1, tally.plugin().success);
  EXPECT_EQ(2, tally.plugin().failure);
  EXPECT_EQ(1, tally.plugin().other);
  EXPECT_EQ(3, tally.by_handle().at(11).total());
  EXPECT_EQ(1, tally.by_handle().at(12).other);
  EXPECT_EQ(2, (tally.by_title().at({'3', "title two"})));
  EXPECT_EQ(1, tally.skipped_lines());
  // Both sets come from the wording of the host's messages about a task, not from the plugin's
  // entries: handle 12 stays refused although an entry of its own was counted.
  EXPECT_EQ(std::set<int>{11}, tally.started_handles());
  EXPECT_EQ(std::set<int>{12}, tally.refused_handles());
}

// The quote-request scheme's "no request pending" entry is a failure by
// type and routine in fact; every other failure stays an alarm.
TEST(SimulatorEventLogTally, CountsRoutineFailuresApartFromAlarms) {
  const std::string no_request = std::string("方案序号：704，") + kTextNoQuoteRequests;
  const struct {
    char type;
    std::string title;
    std::string message;
    // The three later cases each change one thing from the first, the message, the type or the
    // title, so the three must match together for an entry to be routine.
    bool routine;
  } cases[] = {
      {'3', kTitleEntrustInfo, no_request, true},
      {'3', kTitleEntrustInfo, std::string("方案序号：704，") + kTextAllOptionsAtLimit, false},
      {'1', kTitleEntrustInfo, no_request, false},
      {'3', kTitleQueryError, no_request, false},
  };
  sim::EventLogTally tally;
  for (const auto& c : cases) {
    EXPECT_EQ(c.routine, sim::IsRoutineEntry(c.type, c.title, c.message)) << c.message;
    tally.AddLine("2026-12-22 10:00:00.000\t7704\tT\t" + std::string(1, c.type) + "\t" +
                  c.title + "\t" + c.message);
  }
  EXPECT_EQ(3, tally.plugin().failure);
  EXPECT_EQ(1, tally.plugin().routine);
  // Alarms are failures less routine ones, 3 - 1 = 2; the case of type '1' is no failure at all.
  EXPECT_EQ(2, tally.plugin().alarms());
  EXPECT_EQ(1, tally.by_handle().at(7704).routine);

  sim::RunReport report;
  report.events = tally;
  // The function passed in returns its text unchanged, so the summary can be searched as it was
  // written.
  const std::string summary = sim::FormatSummary(report, [](const std::string& t) { return t; });
  EXPECT_NE(std::string::npos,
            summary.find("'3' failure 3 (alarms 2, routine 1: no quote request pending)"))
      << summary;
}

}  // namespace
