// The gather process's parameters, read from the scheme's GatherStrategy
// text by tags of the same names.  Zero-filled until read; a missing tag
// leaves its field at 0.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_GATHERPARAM_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_GATHERPARAM_H_

#include <string>

#include "params/ParamLimits.h"

// The values of EntrustModel.
inline constexpr int kEntrustModelEveryInterval = 1;  // whenever the interval allows
inline constexpr int kEntrustModelOnce = 2;           // once per scheme start
// Any other value: never order.

// The tags of the parameter text.
inline constexpr char kGatherTagRefrencePrice[] = "RefrencePrice";
inline constexpr char kGatherTagEntrustModel[] = "EntrustModel";
inline constexpr char kGatherTagBuyRatio[] = "BuyRatio";
inline constexpr const char* kGatherTagBuyAmount = kParamBuyAmount;
inline constexpr char kGatherTagBuyDir[] = "BuyDir";
inline constexpr char kGatherTagSaleRatio[] = "SaleRatio";
inline constexpr const char* kGatherTagSaleAmount = kParamSaleAmount;
inline constexpr char kGatherTagSaleDir[] = "SaleDir";

// Field order is part of the record's definition; keep it.
struct GatherParam {
  int RefrencePrice = 0;   // 1 theoretical price first, 2 previous close first
  int EntrustModel = 0;    // kEntrustModelEveryInterval, kEntrustModelOnce, other: never
  double BuyRatio = 0.0;   // below the reference price, as a fraction
  int BuyAmount = 0;
  int BuyDir = 0;          // 1: always open; otherwise close when the position allows
  double SaleRatio = 0.0;  // above the reference price, as a fraction
  int SaleAmount = 0;
  int SaleDir = 0;         // 1: always open; otherwise close when the position allows
};

// Reads the eight fields of `text` into `param`, the ratios divided by 100
// (percent in the text, fractions in the record).  A missing tag leaves its
// field as it was (the reader prints the tag it missed).  REQUIRES: param.
void ReadGatherParam(const std::string& text, GatherParam* param);

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_GATHERPARAM_H_
