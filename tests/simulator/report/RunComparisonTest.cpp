// Two runs side by side: per scheme the obligations and the trading of the
// run without and with risk limits, matched by scheme id.
#include <gtest/gtest.h>

#include <string>

#include "report/RunComparison.h"

namespace {

using sim::report::ObligationResult;
using sim::report::OptionInventory;
using sim::report::RunReportData;
using sim::report::SchemeReport;
using sim::report::Verdict;

// The text function that CompareRuns asks for; it changes nothing, so the tests can search for the
// plain wording.
std::string Same(const std::string& text) { return text; }

// Builds the least a comparison needs: one obligation, one option and one underlying. The fills
// are always 3, while the arguments set the figures that differ between two runs.
SchemeReport Scheme(int id, Verdict presence, const char* measured, std::int64_t peak,
                    double pnl, double delta) {
  SchemeReport scheme;
  scheme.scheme.info.scheme_id = id;
  scheme.scheme.info.task_name = "S" + std::to_string(id);
  ObligationResult result;
  result.name = "presence";
  result.verdict = presence;
  result.measured = measured;
  scheme.results.push_back(result);
  scheme.trading.fills = 3;
  scheme.trading.pnl_mid = pnl;
  OptionInventory option;
  option.option = {"10000001", "1"};
  option.peak = peak;
  // The position ends short by the peak, so the gross and absolute figures have to drop the sign.
  option.position = -peak;
  scheme.trading.inventory.push_back(option);
  scheme.trading.priced = true;
  scheme.trading.peak_greeks["510050"].delta = delta;
  return scheme;
}

// The line of `label` in `text`, or "".
std::string Line(const std::string& text, const std::string& label) {
  // Takes the first line where the label follows two spaces. On a last line without a line break,
  // find returns npos and substr simply takes the rest of the text.
  const std::size_t at = text.find("  " + label);
  if (at == std::string::npos) return "";
  return text.substr(at, text.find('\n', at) - at);
}

// Scheme 102 is in both runs with different figures. Comparing the places where they appear in a
// line shows that the run without limits stands left of the run with them.
TEST(RunComparison, EachSchemesFiguresStandSideBySide) {
  RunReportData without;
  without.run_folder = "/runs/a";
  without.schemes.push_back(Scheme(102, Verdict::kPass, "20 of 20 options", 150, -36.5, -12.25));
  RunReportData with;
  with.run_folder = "/runs/b";
  with.schemes.push_back(Scheme(102, Verdict::kFail, "15 of 20 options", 30, 4.0, -3.5));
  const std::string text = sim::report::CompareRuns(without, with, Same);
  EXPECT_NE(std::string::npos, text.find("without: /runs/a\n  with:    /runs/b\n"));
  EXPECT_NE(std::string::npos, text.find("\nS102 - scheme 102\n"));
  const std::string presence = Line(text, "presence");
  EXPECT_NE(std::string::npos, presence.find("PASS 20 of 20 options"));
  EXPECT_LT(presence.find("PASS 20 of 20"), presence.find("FAIL 15 of 20 options"));
  const std::string position = Line(text, "largest |position| of an option");
  EXPECT_LT(position.find("150 (10000001)"), position.find("30 (10000001)"));
  // The comparison above would also hold if the right-hand figure were absent, because npos is
  // larger than any position; this line rules that out.
  EXPECT_NE(std::string::npos, position.find("30 (10000001)"));
  const std::string pnl = Line(text, "P&L at mid");
  EXPECT_LT(pnl.find("-36.50"), pnl.find("4.00"));
  EXPECT_NE(std::string::npos, Line(text, "contracts held at the end (gross)").find("150"));
  // The deltas are -12.25 and -3.5, but the line gives their size without the sign, with the
  // underlying after it.
  EXPECT_NE(std::string::npos, Line(text, "largest |net delta| of an underlying").find("12.25 (510050)"));
}

TEST(RunComparison, ASchemeOfOneRunOnlyShowsADashInTheOther) {
  RunReportData without;
  without.schemes.push_back(Scheme(102, Verdict::kPass, "x", 1, 0.0, 0.0));
  RunReportData with;
  with.schemes.push_back(Scheme(203, Verdict::kPass, "y", 1, 0.0, 0.0));
  const std::string text = sim::report::CompareRuns(without, with, Same);
  const std::size_t first = text.find("scheme 102");
  const std::size_t second = text.find("scheme 203");
  ASSERT_NE(std::string::npos, first);
  ASSERT_NE(std::string::npos, second);
  // The text is cut where scheme 203 begins, so that Line cannot pick up the fills of the other
  // scheme.
  const std::string fills_102 = Line(text.substr(first, second - first), "fills");
  // Scheme 102 is missing from the right-hand run, so the dash ends the line. For scheme 203 it
  // stands in the left column, followed by padding.
  EXPECT_EQ('-', fills_102.back());
  const std::string fills_203 = Line(text.substr(second), "fills");
  EXPECT_NE(std::string::npos, fills_203.find("-   "));
}

TEST(RunComparison, TheCommandNeedsTwoFolders) {
  std::string out, err;
  auto to_out = [&out](const std::string& t) { out += t; };
  auto to_err = [&err](const std::string& t) { err += t; };
  const char* one[] = {"vexa-simulator", "compare", "/nowhere"};
  // The argument count includes the program and the command, so 3 means a single folder. Wrong
  // usage returns 2, while a folder that does not exist returns 1.
  EXPECT_EQ(2, sim::report::RunCompareCommand(3, one, to_out, to_err));
  EXPECT_NE(std::string::npos, err.find("two run folders are needed"));
  // Cleared so that the next check sees only the second call's message.
  err.clear();
  const char* missing[] = {"vexa-simulator", "compare", "/nowhere/a", "/nowhere/b"};
  EXPECT_EQ(1, sim::report::RunCompareCommand(4, missing, to_out, to_err));
  EXPECT_NE(std::string::npos, err.find("no folder /nowhere/a"));
}

}  // namespace
