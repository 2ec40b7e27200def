// What the scheme's integer parameters can mean: the ranges a scheme is
// refused outside of, in one table.  The plug-in checks them when a scheme
// starts (ParamRangeCheck.h); a check of a configuration reads the same
// table.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMLIMITS_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMLIMITS_H_

#include <string>

// The largest order an exchange takes, in contracts (a limit order of one
// option).
struct ExchangeOrderLimit {
  const char* market;  // szMarketNo
  int largest_order;
};
inline constexpr ExchangeOrderLimit kExchangeOrderLimits[] = {
    {"1", 50},  // Shanghai stock exchange
    {"2", 50},  // Shenzhen stock exchange
    {"7", 20},  // financial futures exchange
};

// The longest interval that means anything within a trading day, seconds.
inline constexpr int kLongestIntervalSeconds = 86400;

// What kind of number a parameter is.
enum class ParamKind {
  kInterval,  // seconds: 0 to kLongestIntervalSeconds
  kAmount,    // contracts: 0 to the largest order of the scheme's exchange
};

// The names of the parameters with a range: the BasicParam and start-text
// fields by their field names, the strategy texts' tags by the tag.
inline constexpr char kParamEntrustInterval[] = "iEntrustInterval";
inline constexpr char kParamRevokeInterval[] = "iRevokeInterval";
inline constexpr char kParamRespMinAmount[] = "iRespMinAmount";
inline constexpr char kParamBuyAmount[] = "BuyAmount";
inline constexpr char kParamSaleAmount[] = "SaleAmount";

// The integer parameters with a range, by the name the operator writes:
// the BasicParam and start-text fields by their field names, the strategy
// texts' tags by the tag.
struct ParamLimit {
  const char* name;
  ParamKind kind;
};
inline constexpr ParamLimit kParamLimits[] = {
    {kParamEntrustInterval, ParamKind::kInterval},
    {kParamRevokeInterval, ParamKind::kInterval},
    {kParamRespMinAmount, ParamKind::kAmount},
    {kParamBuyAmount, ParamKind::kAmount},
    {kParamSaleAmount, ParamKind::kAmount},
};

struct ParamRange {
  int minimum;
  int maximum;
};

// The largest order of `market`; INT_MAX for a market the table does not
// list (such a scheme places no order).
int LargestOrderAmount(const std::string& market);

// The range of the parameter `name` in a scheme of `market`.  False when
// `name` has no range (any int is read as it is).
bool FindParamRange(const std::string& name, const std::string& market, ParamRange* range);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMLIMITS_H_
