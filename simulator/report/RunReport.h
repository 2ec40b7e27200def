// The report of a run: every scheme measured against its obligations, with
// a verdict per obligation, from the run's journal and database.
#ifndef SIMULATOR_REPORT_RUNREPORT_H_
#define SIMULATOR_REPORT_RUNREPORT_H_

#include <memory>
#include <string>
#include <vector>

#include "report/CountedTime.h"
#include "report/Obligations.h"
#include "report/QuoteMeasures.h"
#include "report/RequestMeasures.h"
#include "report/RunJournal.h"
#include "report/SchemeRules.h"
#include "report/TradingMeasures.h"

namespace sim {
namespace report {

enum class Verdict { kPass, kFail, kNotApplicable };

struct ObligationResult {
  std::string name;       // "presence", "spread", "size", "quote requests"
  Verdict verdict = Verdict::kNotApplicable;
  std::string measured;   // what was measured, e.g. "18 of 20 options"
  std::string required;   // the threshold, e.g. ">= 90 % of the counted time"
};

struct SchemeReport {
  SchemeRules scheme;
  const Obligations* obligations = nullptr;
  CountedTime counted;
  std::vector<OptionKey> options;
  QuoteMeasures quoting;
  RequestMeasures requests;
  TradingMeasures trading;
  std::vector<ObligationResult> results;
};

struct RunReportData {
  std::string run_folder;
  std::string obligations_path;
  // The thresholds the schemes' reports point into.
  std::shared_ptr<const ObligationsFile> obligations;
  RunJournal journal;
  std::vector<SchemeReport> schemes;
  std::string pricing_problem;  // why there are no Greeks, or ""
};

// Measures `schemes` on the journal of `database`, with `obligations`;
// `pricing_file` holds the pricing service's settings.
bool BuildRunReport(const std::string& database, const std::string& pricing_file,
                    const std::vector<SchemeRules>& schemes, const ObligationsFile& obligations,
                    RunReportData* report, std::string* error);

// "PASS", "FAIL", "n/a".
const char* VerdictText(Verdict verdict);

// The obligations lines of the terminal summary (GBK names through
// `display`).
std::string ObligationLines(const RunReportData& report,
                            std::string (*display)(const std::string&));

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_RUNREPORT_H_
