// report.html: one page, GBK, no script or file from outside.  Per scheme:
// the obligations table with pass or fail, the trading figures, P&L over
// time, inventory and net delta over time, presence per option, the
// spread against its cap with the worst breaches, and the quote-request
// answer times; at the end the thresholds with their sources.  A small
// inline script marks the page (data-drawn on each chart, data-ready on
// the body) so that a browser test can tell the page was read whole.
#ifndef SIMULATOR_REPORT_REPORTHTML_H_
#define SIMULATOR_REPORT_REPORTHTML_H_

#include <string>

#include "report/RunReport.h"

namespace sim {
namespace report {

constexpr const char kReportHtmlFile[] = "report.html";

std::string ReportHtml(const RunReportData& report);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_REPORTHTML_H_
