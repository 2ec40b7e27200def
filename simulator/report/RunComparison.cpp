/*
 * Sets two runs side by side, one block of text per scheme. RunCompareCommand reads the arguments,
 * makes both reports and then has CompareRuns build the text twice, once for the file and once for
 * the terminal. CompareRuns looks each scheme up in both runs by id and takes its lines from Rows,
 * where each Row pairs a label with a function that can be applied to either run's report.
 */
#include "report/RunComparison.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RunFolder.h"
#include "os/RunFiles.h"
#include "platform/file_system.h"
#include "report/ReportCommand.h"
#include "shared/CommandLine.h"

namespace sim {
namespace report {
namespace {

const char kProgram[] = "vexa-simulator compare";
const char kNone[] = "-";
constexpr int kLabelWidth = 38;
constexpr int kColumnWidth = 60;

// Returns the text unchanged. CompareRuns needs a display function, and in the file the names keep
// their stored bytes.
std::string AsStored(const std::string& gbk) { return gbk; }

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Text that fills or exceeds the width still gets one space, so columns may shift but do not run
// together. The width counts bytes, so a two-byte GBK character takes two places.
std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

const SchemeReport* FindScheme(const RunReportData& run, int scheme_id) {
  for (const SchemeReport& scheme : run.schemes) {
    if (scheme.scheme.info.scheme_id == scheme_id) return &scheme;
  }
  return nullptr;
}

// The largest |position| any option reached, with its option.
std::string LargestPosition(const TradingMeasures& trading) {
  const OptionInventory* largest = nullptr;
  for (const OptionInventory& option : trading.inventory) {
    // The strict comparison keeps the first option on a tie.
    if (largest == nullptr || option.peak > largest->peak) largest = &option;
  }
  if (largest == nullptr) return "0";
  return std::to_string(largest->peak) + " (" + largest->option.first + ")";
}

std::string EndGrossInventory(const TradingMeasures& trading) {
  std::int64_t gross = 0;
  // Absolute values keep long and short positions from cancelling: +5 and -3 give 8, not 2.
  for (const OptionInventory& option : trading.inventory) gross += std::llabs(option.position);
  return std::to_string(gross);
}

// The largest |net Greek| of any underlying over the run.
std::string LargestGreek(const TradingMeasures& trading, double NetGreeks::*greek) {
  if (!trading.priced) return "no Greeks";
  double largest = 0.0;
  std::string underlying;
  for (const auto& entry : trading.peak_greeks) {
    // `greek` selects the member to read, so one search serves both delta and vega. fabs lets a
    // large negative value win: -120 beats 80.
    const double value = std::fabs(entry.second.*greek);
    // An empty name means that no entry was taken yet, so the first underlying is accepted even
    // when its value is 0.
    if (underlying.empty() || value > largest) {
      largest = value;
      underlying = entry.first;
    }
  }
  return underlying.empty() ? "0" : Fixed(largest, 2) + " (" + underlying + ")";
}

// Finds the result by position, not by name, so both runs must list their obligations in the same
// order. A run with fewer results shows "-" in the rows it lacks.
std::string Obligation(const SchemeReport& scheme, std::size_t index) {
  if (index >= scheme.results.size()) return kNone;
  const ObligationResult& result = scheme.results[index];
  return std::string(VerdictText(result.verdict)) + " " + result.measured;
}

// The function receives the report as an argument instead of holding one, so the same row fills
// both columns.
struct Row {
  std::string label;
  std::function<std::string(const SchemeReport&)> value;
};

std::vector<Row> Rows(const SchemeReport& model) {
  std::vector<Row> rows;
  for (std::size_t i = 0; i < model.results.size(); ++i) {
    // `i` is captured by value because the function runs after this loop has ended.
    rows.push_back({model.results[i].name,
                    [i](const SchemeReport& s) { return Obligation(s, i); }});
  }
  rows.push_back({"fills", [](const SchemeReport& s) { return std::to_string(s.trading.fills); }});
  rows.push_back({"contracts traded / ordered", [](const SchemeReport& s) {
                    return std::to_string(s.trading.contracts) + " / " +
                           std::to_string(s.trading.ordered);
                  }});
  rows.push_back({"P&L at mid", [](const SchemeReport& s) { return Fixed(s.trading.pnl_mid, 2); }});
  rows.push_back({"P&L at theoretical",
                  [](const SchemeReport& s) { return Fixed(s.trading.pnl_theoretical, 2); }});
  rows.push_back({"spread captured",
                  [](const SchemeReport& s) { return Fixed(s.trading.spread_captured, 2); }});
  rows.push_back({"inventory gain/loss",
                  [](const SchemeReport& s) { return Fixed(s.trading.inventory_pnl, 2); }});
  rows.push_back({"largest |position| of an option",
                  [](const SchemeReport& s) { return LargestPosition(s.trading); }});
  rows.push_back({"contracts held at the end (gross)",
                  [](const SchemeReport& s) { return EndGrossInventory(s.trading); }});
  rows.push_back({"largest |net delta| of an underlying",
                  [](const SchemeReport& s) { return LargestGreek(s.trading, &NetGreeks::delta); }});
  rows.push_back({"largest |net vega| of an underlying",
                  [](const SchemeReport& s) { return LargestGreek(s.trading, &NetGreeks::vega); }});
  return rows;
}

}  // namespace

const char kCompareUsage[] =
    "usage: vexa-simulator compare FOLDER_WITHOUT FOLDER_WITH [options]\n"
    "Puts two runs of the same day side by side, the first without risk limits,\n"
    "the second with them (--risk-limits): makes the report of each folder again\n"
    "and prints per scheme the obligations, trading, P&L, inventory and net Greeks\n"
    "of both; the text is kept as comparison.txt in FOLDER_WITH.\n"
    "  --obligations FILE the thresholds to judge both by (default: each folder's\n"
    "                     obligations.ini)\n"
    "  -h, --help         this text\n"
    "  --version          the program's version\n"
    "Exit status: 0 compared; 1 a report could not be made; 2 a usage error.\n";

std::string CompareRuns(const RunReportData& without, const RunReportData& with,
                        std::string (*display)(const std::string&)) {
  std::string out = "== Two runs of the same day, without and with risk limits ==\n";
  out += "  without: " + without.run_folder + "\n";
  out += "  with:    " + with.run_folder + "\n";
  std::vector<int> ids;
  for (const RunReportData* run : {&without, &with}) {
    for (const SchemeReport& scheme : run->schemes) {
      bool seen = false;
      // Keeps each id once, in the order first seen: 1, 2 in the first run and 2, 3 in the second
      // give 1, 2, 3.
      for (int id : ids) seen = seen || id == scheme.scheme.info.scheme_id;
      if (!seen) ids.push_back(scheme.scheme.info.scheme_id);
    }
  }
  for (int id : ids) {
    const SchemeReport* a = FindScheme(without, id);
    const SchemeReport* b = FindScheme(with, id);
    // Each id came from one of the two runs, so `a` and `b` are not both null and `b` can be
    // dereferenced when `a` is null.
    const SchemeReport& model = a != nullptr ? *a : *b;
    out += "\n" + display(model.scheme.info.task_name) + " - scheme " + std::to_string(id) + "\n";
    out += "  " + Padded("", kLabelWidth) + Padded("without", kColumnWidth) + "with\n";
    for (const Row& row : Rows(model)) {
      out += "  " + Padded(row.label, kLabelWidth) +
             Padded(a != nullptr ? row.value(*a) : kNone, kColumnWidth) +
             (b != nullptr ? row.value(*b) : kNone) + "\n";
    }
  }
  return out;
}

int RunCompareCommand(int argc, const char* const* argv,
                      const std::function<void(const std::string&)>& out,
                      const std::function<void(const std::string&)>& err) {
  auto usage_error = [&](const std::string& problem) {
    err(std::string(kProgram) + ": " + problem + "\n" + kCompareUsage);
    return cli::kExitUsage;
  };
  std::vector<std::string> folders;
  std::string obligations;
  const int read = ReadReportArguments(argc, argv, kProgram, kCompareUsage, out, err, &folders,
                                       &obligations);
  // A value of 0 or more is a final exit status; a negative one means that the command goes on.
  if (read >= 0) return read;
  if (folders.size() != 2) return usage_error("two run folders are needed");
  RunReportData reports[2];
  // Both reports are made with the same obligations argument, and a failure in either folder ends
  // the command before the comparison is written.
  for (int i = 0; i < 2; ++i) {
    if (!IsFolder(folders[i])) {
      err(std::string(kProgram) + ": no folder " + folders[i] + "\n");
      return cli::kExitFailure;
    }
    std::string error;
    if (!MakeRunReport(folders[i], obligations, &reports[i], &error)) {
      err(std::string(kProgram) + ": " + folders[i] + ": " + error + "\n");
      return cli::kExitFailure;
    }
  }
  std::string error;
  // The file is written before anything is printed, so when writing fails the user gets the error
  // and no comparison.
  if (!WritePrivateFile(platform::JoinPath(folders[1], kComparisonFile),
                        CompareRuns(reports[0], reports[1], AsStored), &error)) {
    err(std::string(kProgram) + ": " + error + "\n");
    return cli::kExitFailure;
  }
  // Built again rather than reused, since the task names go through ForTerminal here and through
  // AsStored in the file.
  out(CompareRuns(reports[0], reports[1], ForTerminal));
  return cli::kExitOk;
}

}  // namespace report
}  // namespace sim
