// The operator messages that carry a value (an option code, a reason, an
// order's batch and serial number), built from their fixed pieces.
#ifndef STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTEXTS_H_
#define STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTEXTS_H_

#include <string>

// "期权：" + reportCode + "委托价格不符，无法下达委托" (title kTitleEntrustInfo,
// warning).
std::string PriceMismatchText(const std::string& reportCode);

// "委托失败，失败原因：" + reason: a refused order (title kTitleEntrustFailed
// with the reply's ErrMsg, or kTitleEntrustReply with a result line's reason).
std::string EntrustFailedReasonText(const std::string& reason);

// "委托失败，失败信息：" + errorInfo (title kTitleEntrustInfo).
std::string EntrustFailedInfoText(const std::string& errorInfo);

// "委托成功，委托批号:" + batch + ",委托序号:" + serial (title
// kTitleEntrustReply, success).
std::string EntrustAcceptedText(const std::string& batch, const std::string& serial);

// "委托成功，但触犯预警类风控，委托批号:" + batch + ",委托序号:" + serial
// (title kTitleEntrustReply, warning).
std::string EntrustAcceptedWithWarningText(const std::string& batch, const std::string& serial);

// "方案参数超出取值范围，方案不启动：" + source + " " + name + "=" + value +
// "，取值范围" + minimum + "至" + maximum (title kTitleParamOutOfRange,
// failure): a scheme refused at its start.
std::string ParamOutOfRangeText(const std::string& source, const std::string& name,
                                const std::string& value, int minimum, int maximum);

// "撤单失败，失败原因：" + reason (title kTitleRevokeFailed).
std::string RevokeFailedReasonText(const std::string& reason);

// Market data of a scheme (title kTitleMarketDataFailed, failure, unless
// said otherwise):
// "行情读取失败，失败原因：" + cause, when it starts failing;
std::string MarketDataFailingText(const std::string& cause);
// "行情读取仍然失败，已持续" + seconds + "秒，失败原因：" + cause, repeated
// while the outage lasts;
std::string MarketDataStillFailingText(unsigned seconds, const std::string& cause);
// "行情读取恢复正常，中断" + seconds + "秒" (title kTitleMarketDataBack,
// success), when it is back;
std::string MarketDataBackText(unsigned seconds);
// "方案启动时连接行情服务失败，失败原因：" + cause, when the Tuxedo join of
// the scheme's start failed.
std::string MarketDataJoinFailedText(const std::string& cause);

// "风控参数无效，方案不报单：" + settings (the faulty "Tag=value" pairs;
// title kTitleRiskStop, failure).
std::string RiskSettingsInvalidText(const std::string& settings);

// "期权：" (or, for an underlying, "标的：") + code + measure +
// "达到限额，只报减少敞口的一方" (title kTitleRiskLimit, warning); and the
// same subject with "回到限额以内" (success) once it is back inside.
std::string RiskLimitReachedText(bool underlying, const std::string& code,
                                 const std::string& measure);
std::string RiskLimitClearedText(bool underlying, const std::string& code,
                                 const std::string& measure);

#endif  // STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTEXTS_H_
