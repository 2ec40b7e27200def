// The report of a short real rehearsal, end to end: the run's summary
// ends with the obligations lines and the path of report.html, the folder
// holds the summary and the journal's CSV files, `vexa-simulator report`
// judges the same run again with other thresholds, and report.html is
// loaded in a real browser (headless Chromium, Debian's `chromium`): no
// script error, every chart drawn with data, every scheme named in the
// obligations table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "os/ChildProcess.h"
#include "os/RunFiles.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

constexpr int kRunLimitMs = 120000;
constexpr int kBrowserLimitMs = 60000;
const char* const kSchemes[] = {"102", "203", "704", "201"};
const char* const kCsvFiles[] = {"journal-orders.csv", "journal-order-events.csv",
                                 "journal-fills.csv", "journal-quotes.csv",
                                 "journal-quote-requests.csv"};

struct Outcome {
  int exit_code = -1;
  std::string output;
};

Outcome RunProgram(const std::vector<std::string>& argv, int limit_ms) {
  Outcome outcome;
  sim::ChildProcess child;
  sim::ChildSpec launch;
  launch.argv = argv;
  launch.capture_output = true;
  std::string error, line;
  if (!child.Start(launch, &error)) {
    ADD_FAILURE() << error;
    return outcome;
  }
  for (int waited = 0; waited < limit_ms; waited += 100) {
    while (child.ReadLine(0, &line)) outcome.output += line + "\n";
    if (child.Wait(100, &outcome.exit_code)) break;
  }
  if (child.running()) {
    ADD_FAILURE() << argv[0] << " did not end in time";
    child.Stop(1000);
  }
  while (child.ReadLine(1000, &line)) outcome.output += line + "\n";
  return outcome;
}

// The browser's program, or "" when it is not installed.
std::string Browser() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

int CountOf(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(
      std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class ReportOfARehearsal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = simtest::NewTempFolder("report-run");
    folder_ = base_ + "/run";
    run_ = new Outcome(RunProgram({VEXA_SIMULATOR_PROGRAM, "--workdir", folder_, "--cycles", "6",
                            "--period-ms", "500"},
                           kRunLimitMs));
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

  static std::string base_;
  static std::string folder_;
  static Outcome* run_;
};

std::string ReportOfARehearsal::base_;
std::string ReportOfARehearsal::folder_;
Outcome* ReportOfARehearsal::run_ = nullptr;

TEST_F(ReportOfARehearsal, TheSummaryEndsWithTheObligationsAndTheReportsPath) {
  ASSERT_EQ(0, run_->exit_code) << run_->output;
  const std::string& out = run_->output;
  const std::size_t obligations = out.find("-- Obligations --");
  ASSERT_NE(std::string::npos, obligations) << out;
  for (const char* scheme : kSchemes) {
    EXPECT_NE(std::string::npos, out.find(std::string("(scheme ") + scheme + ")", obligations))
        << scheme;
  }
  // Four obligations a scheme, each with a verdict.
  EXPECT_EQ(16, CountOf(out.substr(obligations),
                        std::regex("\n    (presence|spread|size|quote requests): +(PASS|FAIL|n/a) ")))
      << out.substr(obligations);
  EXPECT_NE(std::string::npos, out.find("thresholds from " + folder_ + "/obligations.ini"));
  EXPECT_NE(std::string::npos, out.find("report:          " + folder_ + "/report.html"));
  // The summary is kept in the folder; only the encoding of names differs.
  const std::string kept = simtest::ReadFile(folder_ + "/summary.txt");
  EXPECT_NE(std::string::npos, kept.find("-- Obligations --"));
  EXPECT_NE(std::string::npos, kept.find("== Run summary =="));
  EXPECT_NE(std::string::npos, kept.find("report:          " + folder_ + "/report.html"));
}

TEST_F(ReportOfARehearsal, TheJournalIsKeptAsCsvFilesWithTimes) {
  ASSERT_EQ(0, run_->exit_code) << run_->output;
  for (const char* name : kCsvFiles) {
    const std::string csv = simtest::ReadFile(folder_ + "/" + name);
    ASSERT_FALSE(csv.empty()) << name;
    EXPECT_TRUE(csv.rfind("time,", 0) == 0 || csv.rfind("serial,", 0) == 0) << name;
  }
  const std::string events = simtest::ReadFile(folder_ + "/journal-order-events.csv");
  const std::regex placed("\n[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3},placed,[0-9]+,(102|203|704|201),");
  EXPECT_GT(CountOf(events, placed), 0) << events.substr(0, 400);
  // The gather scheme shares its account, yet its orders carry its own id.
  EXPECT_GT(CountOf(events, std::regex(",placed,[0-9]+,201,")), 0);
  EXPECT_GT(CountOf(events, std::regex(",placed,[0-9]+,203,")), 0);
  const std::string requests = simtest::ReadFile(folder_ + "/journal-quote-requests.csv");
  EXPECT_GT(CountOf(requests, std::regex("\n[0-9:.]+,[0-9]+,IO[^,]+,7")), 0) << requests;
}

TEST_F(ReportOfARehearsal, TheReportIsMadeAgainWithOtherThresholds) {
  ASSERT_EQ(0, run_->exit_code) << run_->output;
  // The same run judged by a desk that does not count a rehearsal run
  // outside the trading windows.
  std::string changed = simtest::ReadFile(folder_ + "/obligations.ini");
  changed = std::regex_replace(changed, std::regex("\noutside_windows = whole-run"),
                               "\noutside_windows = none");
  std::string error;
  const std::string file = base_ + "/night.ini";
  ASSERT_TRUE(sim::WritePrivateFile(file, changed, &error)) << error;
  const Outcome again =
      RunProgram({VEXA_SIMULATOR_PROGRAM, "report", folder_, "--obligations", file}, kRunLimitMs);
  EXPECT_EQ(0, again.exit_code) << again.output;
  EXPECT_NE(std::string::npos, again.output.find("thresholds from " + file)) << again.output;
  // Whether the run lay inside the trading windows decides what counts:
  // at night nothing counts now, and every obligation is n/a.
  const bool at_night = run_->output.find("outside the trading windows") != std::string::npos;
  if (at_night) {
    EXPECT_EQ(16, CountOf(again.output, std::regex(": +n/a ")))
        << again.output;
  }
  const Outcome bad = RunProgram({VEXA_SIMULATOR_PROGRAM, "report", base_ + "/nothing"}, kRunLimitMs);
  EXPECT_EQ(1, bad.exit_code) << bad.output;
  const Outcome usage = RunProgram({VEXA_SIMULATOR_PROGRAM, "report"}, kRunLimitMs);
  EXPECT_EQ(2, usage.exit_code) << usage.output;
  EXPECT_NE(std::string::npos, usage.output.find("usage: vexa-simulator report RUNFOLDER"));
  const Outcome unknown =
      RunProgram({VEXA_SIMULATOR_PROGRAM, "report", folder_, "--bogus"}, kRunLimitMs);
  EXPECT_EQ(2, unknown.exit_code) << unknown.output;
  EXPECT_NE(std::string::npos, unknown.output.find("unknown option --bogus")) << unknown.output;
  // Back to the folder's own thresholds for the browser.
  const Outcome own = RunProgram({VEXA_SIMULATOR_PROGRAM, "report", folder_}, kRunLimitMs);
  EXPECT_EQ(0, own.exit_code) << own.output;
}

TEST_F(ReportOfARehearsal, TheReportOpensInARealBrowserWithEveryChartDrawn) {
  ASSERT_EQ(0, run_->exit_code) << run_->output;
  const std::string browser = Browser();
  if (browser.empty()) {
    const char* required = std::getenv("VEXA_REQUIRE_BROWSER");
    if (required != nullptr && *required != '\0' && std::string(required) != "0") {
      FAIL() << "chromium is not installed (scripts/install-browser.sh installs it)";
    }
    GTEST_SKIP() << "chromium is not installed (scripts/install-browser.sh installs it)";
  }
  const std::string profile = base_ + "/browser-profile";
  const Outcome page =
      RunProgram({browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
           "--user-data-dir=" + profile, "--enable-logging=stderr", "--v=0",
           "--dump-dom", "file://" + folder_ + "/report.html"},
          kBrowserLimitMs);
  ASSERT_EQ(0, page.exit_code) << page.output;
  const std::string& dom = page.output;
  // The page's script ran to its end: no script error stopped it, and the
  // browser reported none.
  EXPECT_NE(std::string::npos, dom.find("data-ready=\"1\"")) << dom.substr(0, 2000);
  EXPECT_EQ(std::string::npos, dom.find("Uncaught")) << dom;
  EXPECT_EQ(std::string::npos, dom.find(":ERROR:CONSOLE")) << dom;
  // Every chart has its data drawn: the script counted its marks.
  const std::regex chart("<svg class=\"chart\"[^>]*>");
  const int charts = CountOf(dom, chart);
  EXPECT_GE(charts, 8) << dom.substr(0, 2000);
  const std::regex drawn("<svg class=\"chart\"[^>]*data-drawn=\"([0-9]+)\"");
  int counted = 0;
  for (std::sregex_iterator it(dom.begin(), dom.end(), drawn), end; it != end; ++it) {
    ++counted;
    EXPECT_GT(std::stoi((*it)[1].str()), 0) << (*it)[0].str();
  }
  EXPECT_EQ(charts, counted);
  // The obligations table names every scheme.
  const std::size_t table = dom.find("id=\"obligations\"");
  ASSERT_NE(std::string::npos, table);
  const std::string obligations = dom.substr(table, dom.find("</table>", table) - table);
  for (const char* scheme : kSchemes) {
    EXPECT_NE(std::string::npos, obligations.find(std::string("(scheme ") + scheme + ")"))
        << scheme;
    EXPECT_EQ(4, CountOf(obligations, std::regex(std::string("data-scheme=\"") + scheme + "\"")))
        << scheme;
  }
}

}  // namespace
