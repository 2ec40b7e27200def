// The values the configuration check holds the plug-in's choice
// parameters to, in one table, beside the plug-in's own ranges of its
// intervals and amounts (params/ParamLimits.h).
#ifndef STANDINS_HOST_CHECK_CHECKLIMITS_H_
#define STANDINS_HOST_CHECK_CHECKLIMITS_H_

#include <string>

namespace host {
namespace check {

// The exchanges a scheme can order on, by the names the check gives them.
// Their largest orders and the longest interval are the plug-in's own
// (params/ParamLimits.h: LargestOrderAmount, kLongestIntervalSeconds).
struct MarketName {
  const char* market_no;  // BasicParam field 6
  const char* name;
};

inline constexpr MarketName kMarketNames[] = {
    {"1", "Shanghai stock exchange"},
    {"2", "Shenzhen stock exchange"},
    {"7", "financial futures exchange"},
};

// Run strategies the plug-in runs (BasicParam field 0).
inline constexpr int kLowestRunStrategy = 1;
inline constexpr int kHighestRunStrategy = 4;
// The reference price kinds of BuyRefrence / SaleRefrence.
inline constexpr int kLowestPriceKind = 1;
inline constexpr int kHighestPriceKind = 8;
// The reference types of iWhenNoPrice and RefrencePrice.
inline constexpr int kLowestReferenceType = 1;
inline constexpr int kHighestReferenceType = 2;
// The order models of EntrustModel that place orders.
inline constexpr int kLowestEntrustModel = 1;
inline constexpr int kHighestEntrustModel = 2;
// Switches and directions: 0 or 1.
inline constexpr int kSwitchOff = 0;
inline constexpr int kSwitchOn = 1;
// The gather ratios are percentages of the reference price; a buy ratio of
// 100 or more puts the buy quote at 0 or below.
inline constexpr double kGatherRatioCeiling = 100.0;
// The ratio modifiers' BuyModify is a fraction; 1 or more puts the buy
// quote at 0 or below.
inline constexpr double kBuyFractionCeiling = 1.0;
// Tolerance of price comparisons, as the plug-in's.
inline constexpr double kPriceTolerance = 1e-9;

// The name of `market_no`, or null for a market the plug-in does not
// order on.
inline const char* FindMarketName(const std::string& market_no) {
  for (const MarketName& market : kMarketNames) {
    if (market_no == market.market_no) return market.name;
  }
  return nullptr;
}

}  // namespace check
}  // namespace host

#endif  // STANDINS_HOST_CHECK_CHECKLIMITS_H_
