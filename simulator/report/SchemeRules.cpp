/*
 * Derives each scheme's spread caps from its start text and looks them up by price and expiry. A
 * start text that does not parse leaves the table empty, and MaxSpreadFor then answers 0.0, as it
 * does for a missing band or month type.
 */
#include "report/SchemeRules.h"

#include "common/ResultCodes.h"
#include "log/Logging.h"
#include "params/StartTextParser.h"

namespace sim {
namespace report {
namespace {

constexpr double kTolerance = 1e-9;
// Lower bounds of the price bands 1..5 (band 0 lies below the first).
constexpr double kBandBounds[] = {10.0, 20.0, 50.0, 100.0, 250.0};

// A price on a bound belongs to the band above it: 20.0 passes the bounds 10 and 20, stops at 50
// and gives band 2. From 250 up it is band 5.
int BandOf(double price) {
  int band = 0;
  for (double bound : kBandBounds) {
    if (bound - price > kTolerance) break;  // price < bound
    ++band;
  }
  return band;
}

}  // namespace

std::vector<SchemeRules> SchemeRulesOfHostConfig(const host::HostConfig& config) {
  const std::vector<SchemeInfo> infos = SchemesOfHostConfig(config);
  std::vector<SchemeRules> rules;
  // The parser traces what it read; the simulator's output is no log.
  const int threshold = GetLogThreshold();
  // The threshold is shared logging state, so it must be put back after the loop.
  SetLogThreshold(static_cast<int>(LogLevel::kWarn));
  for (std::size_t i = 0; i < infos.size() && i < config.schemes.size(); ++i) {
    SchemeRules scheme;
    scheme.info = infos[i];
    BaseParam param;
    if (ParseStartText(config.schemes[i].start_params.c_str(), &param, EventReporter()) == kResultOk) {
      scheme.max_spread = param.mapIntervalRatio;
    }
    rules.push_back(scheme);
  }
  SetLogThreshold(threshold);
  return rules;
}

double MaxSpreadFor(const std::map<int, IntervalRatio>& table, const std::string& month_type,
                    double buy_price) {
  const auto band = table.find(BandOf(buy_price));
  if (band == table.end()) return 0.0;
  const IntervalRatio& r = band->second;
  if (month_type == "1") return r.dIntervalRatioThisMonth;
  if (month_type == "2") return r.dIntervalRatioNextMonth;
  if (month_type == "3") return r.dIntervalRatioThisSeason;
  if (month_type == "4") return r.dIntervalRatioNextSeason;
  return 0.0;
}

}  // namespace report
}  // namespace sim
