// The report of the configuration check, as `vexa-host --check` and the
// simulator print it: one line per fault, then a closing line.
#ifndef STANDINS_HOST_CHECK_CHECKREPORT_H_
#define STANDINS_HOST_CHECK_CHECKREPORT_H_

#include <string>
#include <vector>

#include "check/ConfigCheck.h"

namespace host {
namespace check {

// Exit statuses of the check: clean, or at least one fault.
constexpr int kCheckClean = 0;
constexpr int kCheckFaults = 1;

// "FILE:LINE: ..." per finding, then "FILE: no fault found" or
// "FILE: N fault(s) found" (UTF-8, each line ending in '\n').
std::string FormatCheckReport(const std::string& file, const std::vector<Finding>& findings);

}  // namespace check
}  // namespace host

#endif  // STANDINS_HOST_CHECK_CHECKREPORT_H_
