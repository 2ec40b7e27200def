// The check of a scheme's integer parameters against what they can mean
// (ParamLimits.h): each is read from its text as the scheme reads it, and
// the first one outside its range is named with the number as written.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMRANGECHECK_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMRANGECHECK_H_

#include <string>

#include "params/ParamLimits.h"

// The texts a scheme's integers come from.
struct SchemeParamTexts {
  const char* startText = nullptr;      // the task's start text; null allowed
  std::string basicParam;               // the packet's BasicParam
  const char* strategyName = nullptr;   // the strategy text the scheme runs
                                        // (kPriceModifyName, ...); null: none
  std::string strategyText;
};

// Where the start text's fields are said to come from.
inline constexpr char kStartTextSourceName[] = "传入策略参数";

struct ParamRangeFault {
  std::string source;  // kStartTextSourceName, kBasicParamName or the strategy text's name
  std::string name;    // the field or tag (ParamLimits.h)
  std::string value;   // the number as written (white space and trailing text left out)
  ParamRange range;
};

// Reads, in this order, iRespMinAmount of the start text, iEntrustInterval
// and iRevokeInterval of BasicParam, and BuyAmount and SaleAmount of the
// strategy text (a missing field or tag is not read), each as the scheme
// reads it: the leading number, saturated at the int range.  Returns true
// and fills *fault for the first one outside its range in a scheme of
// `market`; false when every one is inside.
bool FindParamRangeFault(const SchemeParamTexts& texts, const std::string& market,
                         ParamRangeFault* fault);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_PARAMRANGECHECK_H_
