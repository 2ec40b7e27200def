// Theoretical prices and Greeks of the run's options from the pricing
// service the plug-in calls (host function 5016, standins/host/pricing),
// with the run's pricing settings over the run folder's database.
#ifndef SIMULATOR_REPORT_PRICINGGREEKS_H_
#define SIMULATOR_REPORT_PRICINGGREEKS_H_

#include <map>
#include <string>
#include <vector>

namespace sim {
namespace report {

// Per contract unit of the underlying, as the service answers them.
struct OptionGreeks {
  double price = 0.0;
  double delta = 0.0;
  double gamma = 0.0;
  double theta = 0.0;  // per calendar day
  double vega = 0.0;   // per volatility point
};

// Prices the options `inter_codes` of the database `database`, with the
// settings file `pricing_file` where it exists (its database replaced by
// `database`), else the service's defaults.  Options the service cannot
// price are missing from `*greeks`.  Returns false with `*error` when the
// service refuses the call.
bool PriceOptions(const std::string& database, const std::string& pricing_file,
                  const std::vector<std::string>& inter_codes,
                  std::map<std::string, OptionGreeks>* greeks, std::string* error);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_PRICINGGREEKS_H_
