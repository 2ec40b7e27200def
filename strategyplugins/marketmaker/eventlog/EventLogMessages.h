// The titles and texts of the operator messages the plug-in writes to the
// host's event log, each written once here.  Texts that carry a value are
// built by the functions of EventLogTexts.h.  The title of a failed query,
// kTitleQueryError, is the database client's (dbclient/DbClientMessages.h):
// its query wrapper writes the entry itself.
#ifndef STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGMESSAGES_H_
#define STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGMESSAGES_H_

#include "dbclient/DbClientMessages.h"

// Titles.
inline constexpr char kTitleStartParam[] = "传入策略参数";
inline constexpr char kTitleLoadParamFailed[] = "载入参数失败";
inline constexpr char kTitleParamOutOfRange[] = "参数超出范围";
inline constexpr char kTitleEntrustIssue[] = "委托下达";
inline constexpr char kTitleEntrustInfo[] = "委托信息";
inline constexpr char kTitleEntrustFailed[] = "委托失败";
inline constexpr char kTitleEntrustReply[] = "委托返回信息:";
inline constexpr char kTitleQueryFailed[] = "查询失败";
inline constexpr char kTitlePricingServiceFailed[] = "调用期权理论价计算服务失败";
inline constexpr char kTitleMarketDataFailed[] = "行情读取失败";
inline constexpr char kTitleMarketDataBack[] = "行情读取恢复";
inline constexpr char kTitleRevokeStart[] = "进入撤单";
inline constexpr char kTitleRevokeFailed[] = "撤单失败";
inline constexpr char kTitleRevokeSucceeded[] = "撤单成功";

// Scheme start and parameters (no scheme id).
inline constexpr char kTextStartParamFailed[] = "传入策略参数失败";
inline constexpr char kTextStartParamEmpty[] = "传入策略参数为空";
inline constexpr char kTextLoadParamFailed[] = "载入参数失败";

// Order step.
inline constexpr char kTextEntrustIntervalPassed[] = "超出委托设置间隔，搜索需要报单的期权";
inline constexpr char kTextAllOptionsAtLimit[] =
    "当前方案下所有期权处于涨停（跌停/停牌）状态之一，不报单";
inline constexpr char kTextNoQuoteRequests[] = "当前方案下没有需要回应报价期权，不报单";
inline constexpr char kTextOptionQueryError[] = "查询期权属性信息出错，请查看日志";
inline constexpr char kTextPositionQueryFailed[] = "查询持仓信息失败，请查看日志";
inline constexpr char kTextPricingServiceFailed[] = "调用期权理论价计算服务失败，请查看日志";
// Written with WriteSecurityLog; the security code is the option's report code.
inline constexpr char kTextMarketDataFailed[] = "行情读取失败";
inline constexpr char kTextUnderlyingQueryFailed[] = "查询标的价格失败，请查看日志";
inline constexpr char kTextShanghaiEntrustServiceFailed[] = "调用上交所委托服务失败";
inline constexpr char kTextShenzhenEntrustServiceFailed[] = "调用深交所委托服务失败";
inline constexpr char kTextFuturesEntrustServiceFailed[] = "调用中金所委托服务失败";
inline constexpr char kTextEntrustSucceeded[] = "委托成功";

// Revoke step.
inline constexpr char kTextTimeoutQueryFailed[] = "查询超时记录失败，请查看日志";
inline constexpr char kTextRevokeStart[] = "扫描到超时的委托记录，执行撤单操作";
inline constexpr char kTextShenzhenRevokeParamFailed[] = "解析深交所撤单输入参数失败";
inline constexpr char kTextFuturesRevokeParamFailed[] = "解析中金所撤单输入参数失败";
inline constexpr char kTextShenzhenRevokeServiceFailed[] = "调用深交所撤单服务失败";
inline constexpr char kTextFuturesRevokeServiceFailed[] = "调用中金所撤单服务失败";
inline constexpr char kTextRevokeSucceeded[] = "撤单成功";

// Risk rules, written only for a scheme with risk settings.
inline constexpr char kTitleRiskLimit[] = "风控限额";
inline constexpr char kTitleRiskStop[] = "风控停止报单";
inline constexpr char kTitleRiskResume[] = "风控恢复报单";
inline constexpr char kTextRiskStopMarketData[] = "行情中断或长时间未更新，停止报单并撤销挂单";
inline constexpr char kTextRiskStopLossFromStart[] =
    "当日盯市亏损超过限额（自开盘起），停止报单并撤销挂单";
inline constexpr char kTextRiskStopLossFromBest[] =
    "当日盯市亏损超过限额（自当日最高点起），停止报单并撤销挂单";
inline constexpr char kTextRiskStopRefused[] = "连续被拒绝的委托达到设定次数，停止报单并撤销挂单";
inline constexpr char kTextRiskResumed[] = "停止报单的原因已消除，恢复报单";
inline constexpr char kTextRiskAwaitsRestart[] = "停止报单的原因已消除，重新启动方案后恢复报单";
// The measures of the limit texts (EventLogTexts.h).
inline constexpr char kRiskMeasurePosition[] = "净持仓";
inline constexpr char kRiskMeasureDelta[] = "净Delta";
inline constexpr char kRiskMeasureVega[] = "净Vega";

#endif  // STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGMESSAGES_H_
