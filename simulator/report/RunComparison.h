// Two runs of the same seeded day side by side, the first without risk
// limits and the second with them (vexa-simulator --risk-limits):
//
//   vexa-simulator compare FOLDER_WITHOUT FOLDER_WITH [--obligations FILE]
//
// makes the report of each folder again (report.html, the CSV files) and
// prints, per scheme, the obligations' verdicts, the trading and P&L, the
// inventory and the net Greeks of both runs; the same text is kept as
// comparison.txt in the second folder.
#ifndef SIMULATOR_REPORT_RUNCOMPARISON_H_
#define SIMULATOR_REPORT_RUNCOMPARISON_H_

#include <functional>
#include <string>

#include "report/RunReport.h"

namespace sim {
namespace report {

constexpr const char kCompareCommand[] = "compare";
constexpr const char kComparisonFile[] = "comparison.txt";

extern const char kCompareUsage[];

// The side-by-side text of `without` and `with` (names through `display`).
// Schemes are matched by scheme id; one in a single run shows "-" in the
// other column.
std::string CompareRuns(const RunReportData& without, const RunReportData& with,
                        std::string (*display)(const std::string&));

// The subcommand; argv[0] is the program, argv[1] "compare".  Returns the
// program's exit status (0, 1 a report could not be made, 2 a usage error).
int RunCompareCommand(int argc, const char* const* argv,
                      const std::function<void(const std::string&)>& out,
                      const std::function<void(const std::string&)>& err);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_RUNCOMPARISON_H_
