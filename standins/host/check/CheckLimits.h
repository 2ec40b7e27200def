// The limits the configuration check holds scheme parameters to, in one
// table: what each exchange accepts in one order, and the values each
// choice parameter of the plug-in reads.  When the plug-in keeps a table of
// its own limits, this one is meant to give way to it.
#ifndef STANDINS_HOST_CHECK_CHECKLIMITS_H_
#define STANDINS_HOST_CHECK_CHECKLIMITS_H_

namespace host {
namespace check {

// An exchange a scheme can order on.
struct MarketLimits {
  const char* market_no;  // BasicParam field 6
  const char* name;
  int largest_order;      // contracts in one limit order
};

inline constexpr MarketLimits kMarketLimits[] = {
    {"1", "Shanghai stock exchange", 50},
    {"2", "Shenzhen stock exchange", 50},
    {"7", "financial futures exchange", 20},
};

// The longest order or cancel interval, in seconds: a day.
inline constexpr int kLongestIntervalSeconds = 86400;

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

// The limits of `market_no`, or null for a market the plug-in does not
// order on.
inline const MarketLimits* FindMarketLimits(const char* market_no) {
  for (const MarketLimits& limits : kMarketLimits) {
    const char* a = limits.market_no;
    const char* b = market_no;
    while (*a != '\0' && *a == *b) ++a, ++b;
    if (*a == '\0' && *b == '\0') return &limits;
  }
  return nullptr;
}

}  // namespace check
}  // namespace host

#endif  // STANDINS_HOST_CHECK_CHECKLIMITS_H_
