// What the simulator needs to know of a scheme the host runs: its names,
// and the account and exchange its orders go to, read from the scheme's
// parameter document (the BasicParam list) as the plug-in reads it.
#ifndef SIMULATOR_SCHEMEINFO_H_
#define SIMULATOR_SCHEMEINFO_H_

#include <string>
#include <vector>

#include "config/HostConfig.h"

namespace sim {

struct SchemeInfo {
  std::string task_name;  // GBK, as the host hands it to the plug-in
  int handle = 0;
  int scheme_id = 0;
  int run_strategy = 0;   // BasicParam field 0
  std::string market;     // BasicParam field 6: "1", "2" or "7"
  std::string combi;      // BasicParam field 11
};

// The schemes of a host configuration.  A scheme whose document has no
// readable BasicParam keeps strategy 0 and an empty market and combination.
std::vector<SchemeInfo> SchemesOfHostConfig(const host::HostConfig& config);

// The BasicParam text of a scheme parameter document ("" when absent).
std::string BasicParamOfDocument(const std::string& document);

// "Shanghai", "Shenzhen", "financial futures" or the code itself.
std::string MarketName(const std::string& market);

// "gather", "price modifier", "ratio modifier", "quote-request answers".
std::string RunStrategyName(int run_strategy);

}  // namespace sim

#endif  // SIMULATOR_SCHEMEINFO_H_
