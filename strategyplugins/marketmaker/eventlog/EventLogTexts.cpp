#include "eventlog/EventLogTexts.h"

namespace {

const char kOptionPrefix[] = "期权：";
const char kPriceMismatch[] = "委托价格不符，无法下达委托";
const char kEntrustFailedReason[] = "委托失败，失败原因：";
const char kEntrustFailedInfo[] = "委托失败，失败信息：";
const char kEntrustAccepted[] = "委托成功，";
const char kRiskWarning[] = "但触犯预警类风控，";
const char kBatchLabel[] = "委托批号:";
const char kSerialLabel[] = ",委托序号:";
const char kRevokeFailedReason[] = "撤单失败，失败原因：";
const char kParamOutOfRange[] = "方案参数超出取值范围，方案不启动：";
const char kParamRangeLabel[] = "，取值范围";
const char kParamRangeTo[] = "至";

std::string BatchAndSerial(const std::string& batch, const std::string& serial) {
  return kBatchLabel + batch + kSerialLabel + serial;
}

}  // namespace

std::string PriceMismatchText(const std::string& reportCode) {
  return kOptionPrefix + reportCode + kPriceMismatch;
}

std::string ParamOutOfRangeText(const std::string& source, const std::string& name,
                                const std::string& value, int minimum, int maximum) {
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
  return std::string(kEntrustAccepted) + kRiskWarning + BatchAndSerial(batch, serial);
}

std::string RevokeFailedReasonText(const std::string& reason) {
  return kRevokeFailedReason + reason;
}
