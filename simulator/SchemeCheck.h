// The configuration check (vexa-host --check) of the schemes a run starts:
// the shipped scheme files one by one, or the host configuration the run
// was given.
#ifndef SIMULATOR_SCHEMECHECK_H_
#define SIMULATOR_SCHEMECHECK_H_

#include <string>
#include <vector>

#include "check/ConfigCheck.h"

namespace sim {

// The faults of the run's schemes: those of `host_config` ("" = the
// shipped schemes, each named "schemes/FILE", with the risk limits of
// --risk-limits when `risk_limits`).  The run gives its own
// trading database, so the configuration's is not held to exist.
std::vector<host::check::Finding> CheckRunSchemes(const std::string& host_config,
                                                  bool risk_limits = false);

// What the report names: the configuration, or "shipped schemes".
std::string CheckedSchemesName(const std::string& host_config);

}  // namespace sim

#endif  // SIMULATOR_SCHEMECHECK_H_
