// Copying the scheme parameter packet's values into the base parameters.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_BASICPARAMPARSER_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_BASICPARAMPARSER_H_

#include <string>

#include "params/BaseParam.h"

// Names of the strategy parameters in the scheme parameter packet.
inline constexpr char kBasicParamName[] = "BasicParam";
inline constexpr char kGatherStrategyName[] = "GatherStrategy";
inline constexpr char kPriceModifyName[] = "PriceModify";
inline constexpr char kRatioModifyName[] = "RatioModify";
inline constexpr char kRespRatioModifyName[] = "RespRatioModify";

// BasicParam's fields are separated by this character; the two intervals
// are these fields.
inline constexpr char kBasicParamSeparator = '|';
inline constexpr int kBasicParamEntrustIntervalField = 1;
inline constexpr int kBasicParamRevokeIntervalField = 2;

// What the packet gives: two general parameters and five strategy
// parameter texts (each empty when the packet lacks it).
struct BaseParamSource {
  int operatorNo = 0;           // L_ADD_OPERATOR
  int schemaId = 0;             // L_SCHEMA_ID
  std::string basicParam;       // twelve fields separated by '|'
  std::string gatherStrategy;
  std::string priceModify;
  std::string ratioModify;
  std::string respRatioModify;
};

// Fills the operator number and scheme id (as decimal texts), the twelve
// BasicParam fields (a missing field reads as 0 or an empty text; fields
// after the twelfth are ignored; an integer field is read as atoi reads it,
// saturated at the int range) and the four strategy texts of *param,
// then traces each value at DEBUG.  Nothing is a failure.  REQUIRES: param.
void ParseBasicParams(const BaseParamSource& source, BaseParam* param);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_BASICPARAMPARSER_H_
