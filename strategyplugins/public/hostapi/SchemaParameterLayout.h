// Names in the scheme parameter document that PvGetSchemaParameter answers
// with: a first element whose children ErrorMsg (code, msg), GENERAL_PARAM
// (the scheme's general identifiers) and STRATEGY_PARAM (one attribute per
// strategy parameter) carry the scheme's settings.  Names are
// case-sensitive.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_SCHEMAPARAMETERLAYOUT_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_SCHEMAPARAMETERLAYOUT_H_

namespace hostapi {

constexpr const char kErrorMsgElement[] = "ErrorMsg";
constexpr const char kErrorCodeAttribute[] = "code";
constexpr const char kErrorMessageAttribute[] = "msg";
constexpr const char kGeneralParamElement[] = "GENERAL_PARAM";
constexpr const char kStrategyParamElement[] = "STRATEGY_PARAM";

// The attributes of GENERAL_PARAM.
constexpr const char kGeneralSchemaId[] = "L_SCHEMA_ID";
constexpr const char kGeneralSchemaName[] = "VC_SCHEMA_NAME";
constexpr const char kGeneralStrategyId[] = "L_STRATEGY_ID";
constexpr const char kGeneralFundId[] = "L_FUND_ID";
constexpr const char kGeneralAssetId[] = "L_ASSET_ID";
constexpr const char kGeneralBaseCombiId[] = "L_BASECOMBI_ID";
constexpr const char kGeneralAddOperator[] = "L_ADD_OPERATOR";
constexpr const char kGeneralRuntimePeriod[] = "VC_RUNTIME_PERIOD";

// The strategy parameters a market-making scheme reads.
constexpr const char kStrategyBasicParam[] = "BasicParam";
constexpr const char kStrategyGather[] = "GatherStrategy";
constexpr const char kStrategyPriceModify[] = "PriceModify";
constexpr const char kStrategyRatioModify[] = "RatioModify";
constexpr const char kStrategyRespRatioModify[] = "RespRatioModify";

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_SCHEMAPARAMETERLAYOUT_H_
