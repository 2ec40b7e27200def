// What the report needs of each scheme of a run: its names and exchange,
// and the maximum-spread table of its start text, read the way the
// plug-in reads it, which caps its quoted spreads by price band and expiry.
#ifndef SIMULATOR_REPORT_SCHEMERULES_H_
#define SIMULATOR_REPORT_SCHEMERULES_H_

#include <map>
#include <string>
#include <vector>

#include "SchemeInfo.h"
#include "config/HostConfig.h"
#include "params/BaseParam.h"

namespace sim {
namespace report {

struct SchemeRules {
  SchemeInfo info;
  std::map<int, IntervalRatio> max_spread;  // by price band 0..5
};

// The schemes of the host configuration `config`, in its order.
std::vector<SchemeRules> SchemeRulesOfHostConfig(const host::HostConfig& config);

// The cap of a quoted spread: the maximum spread of `table` for the band of
// `buy_price` and the expiry class `month_type` ("1" this month .. "4" next
// season; 0 for any other), as the plug-in caps its quotes.
double MaxSpreadFor(const std::map<int, IntervalRatio>& table, const std::string& month_type,
                    double buy_price);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_SCHEMERULES_H_
