/*
 * Answers range questions by scanning the constant tables of ParamLimits.h; an amount's upper
 * bound depends on the market, an interval's does not.
 */
#include "params/ParamLimits.h"

#include <climits>

int LargestOrderAmount(const std::string& market) {
  for (const ExchangeOrderLimit& limit : kExchangeOrderLimits) {
    if (market == limit.market) return limit.largest_order;
  }
  return INT_MAX;
}

bool FindParamRange(const std::string& name, const std::string& market, ParamRange* range) {
  for (const ParamLimit& limit : kParamLimits) {
    if (name != limit.name) continue;
    if (range != nullptr) {
      range->minimum = 0;
      // BuyAmount in market "7" gives 0 to 20.
      range->maximum = limit.kind == ParamKind::kInterval ? kLongestIntervalSeconds
                                                          : LargestOrderAmount(market);
    }
    return true;
  }
  return false;
}
