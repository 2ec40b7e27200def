/*
 * Joins the findings' own text in the order given and adds a closing line that counts them, with
 * the singular for exactly one.
 */
#include "check/CheckReport.h"

namespace host {
namespace check {

std::string FormatCheckReport(const std::string& file, const std::vector<Finding>& findings) {
  std::string report;
  for (const Finding& finding : findings) report += finding.ToString() + "\n";
  if (findings.empty()) return report + file + ": no fault found\n";
  return report + file + ": " + std::to_string(findings.size()) +
         (findings.size() == 1 ? " fault found\n" : " faults found\n");
}

}  // namespace check
}  // namespace host
