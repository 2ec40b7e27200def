/*
 * Builds the operator messages that carry values by joining fixed Chinese pieces with the caller's
 * strings and numbers. Each function reads only its arguments and the constant pieces and returns
 * a new string, so calls need no order and no lock. Values go in exactly as given, and an empty
 * one just leaves its place blank. Choosing the title and event type and writing the entry is left
 * to the caller.
 */
#include "eventlog/EventLogTexts.h"

namespace {

const char kOptionPrefix[] = "期权：";
const char kPriceMismatch[] = "委托价格不符，无法下达委托";
const char kEntrustFailedReason[] = "委托失败，失败原因：";
const char kEntrustFailedInfo[] = "委托失败，失败信息：";
// Ends in a comma because another piece follows in both accepted texts: the batch label or the
// risk warning.
const char kEntrustAccepted[] = "委托成功，";
const char kRiskWarning[] = "但触犯预警类风控，";
const char kBatchLabel[] = "委托批号:";
// Brings its own leading comma, so batch "12" and serial "3" give "委托批号:12,委托序号:3".
const char kSerialLabel[] = ",委托序号:";
const char kRevokeFailedReason[] = "撤单失败，失败原因：";
const char kParamOutOfRange[] = "方案参数超出取值范围，方案不启动：";
const char kParamRangeLabel[] = "，取值范围";
const char kParamRangeTo[] = "至";
const char kMarketDataFailing[] = "行情读取失败，失败原因：";
const char kMarketDataStillFailing[] = "行情读取仍然失败，已持续";
const char kMarketDataBack[] = "行情读取恢复正常，中断";
const char kMarketDataJoinFailed[] = "方案启动时连接行情服务失败，失败原因：";
const char kSeconds[] = "秒";
const char kSecondsThenReason[] = "秒，失败原因：";
const char kUnderlyingPrefix[] = "标的：";
const char kRiskSettingsInvalid[] = "风控参数无效，方案不报单：";
const char kRiskLimitReached[] = "达到限额，只报减少敞口的一方";
const char kRiskLimitCleared[] = "回到限额以内";

std::string BatchAndSerial(const std::string& batch, const std::string& serial) {
  return kBatchLabel + batch + kSerialLabel + serial;
}

}  // namespace

std::string PriceMismatchText(const std::string& reportCode) {
  return kOptionPrefix + reportCode + kPriceMismatch;
}

std::string ParamOutOfRangeText(const std::string& source, const std::string& name,
                                const std::string& value, int minimum, int maximum) {
  // With source "S", name "N", value "0" and limits 1 and 100 the text ends in "S N=0，取值范围1至100".
  return kParamOutOfRange + source + " " + name + "=" + value + kParamRangeLabel +
         std::to_string(minimum) + kParamRangeTo + std::to_string(maximum);
}

std::string EntrustFailedReasonText(const std::string& reason) {
  return kEntrustFailedReason + reason;
}

std::string EntrustFailedInfoText(const std::string& errorInfo) {
  return kEntrustFailedInfo + errorInfo;
}

std::string EntrustAcceptedText(const std::string& batch, const std::string& serial) {
  return kEntrustAccepted + BatchAndSerial(batch, serial);
}

std::string EntrustAcceptedWithWarningText(const std::string& batch, const std::string& serial) {
  // The explicit std::string is needed because two character arrays cannot be joined with +.
  return std::string(kEntrustAccepted) + kRiskWarning + BatchAndSerial(batch, serial);
}

std::string RevokeFailedReasonText(const std::string& reason) {
  return kRevokeFailedReason + reason;
}

std::string MarketDataFailingText(const std::string& cause) { return kMarketDataFailing + cause; }

std::string MarketDataStillFailingText(unsigned seconds, const std::string& cause) {
  return kMarketDataStillFailing + std::to_string(seconds) + kSecondsThenReason + cause;
}

std::string MarketDataBackText(unsigned seconds) {
  return kMarketDataBack + std::to_string(seconds) + kSeconds;
}

std::string MarketDataJoinFailedText(const std::string& cause) {
  return kMarketDataJoinFailed + cause;
}

std::string RiskSettingsInvalidText(const std::string& settings) {
  return kRiskSettingsInvalid + settings;
}

std::string RiskLimitReachedText(bool underlying, const std::string& code,
                                 const std::string& measure) {
  // The parentheses matter: + binds tighter than ?:, so without them an underlying's text would be
  // the bare prefix, with code, measure and ending lost.
  return (underlying ? kUnderlyingPrefix : kOptionPrefix) + code + measure + kRiskLimitReached;
}

std::string RiskLimitClearedText(bool underlying, const std::string& code,
                                 const std::string& measure) {
  return (underlying ? kUnderlyingPrefix : kOptionPrefix) + code + measure + kRiskLimitCleared;
}
