// The texts of the log records of the order and cancel operations, each
// written once.  The operator messages are in the event-log catalogue
// (eventlog/EventLogMessages.h, eventlog/EventLogTexts.h).
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSTEXTS_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSTEXTS_H_

// Order operations (DEBUG records).
inline constexpr char kTextShanghaiNothingToOrder[] = "当前上交所无需下达委托";
inline constexpr char kTextFuturesNothingToOrder[] = "当前中金所无需下达委托";
inline constexpr char kTextShenzhenGetRequests[] = "获取深交所委托参数";
inline constexpr char kTextShenzhenInvoke[] = "调用深交所合笔委托服务";
inline constexpr char kTextShenzhenParseReply[] = "解析深交所合笔委托返回包";
inline constexpr char kTextRiskMessage[] = "ParseRiskMsg 风控信息:";

// Cancel operations (DEBUG records; the leading blank belongs to the text).
inline constexpr char kTextShanghaiRevokePack[] = " 打包上交所撤单输入参数";
inline constexpr char kTextShanghaiRevokeInvoke[] = " 调用上交所撤单服务";
inline constexpr char kTextShanghaiRevokeParse[] = " 解析上交所撤单服务返回包";
inline constexpr char kTextShenzhenRevokePack[] = " 解析深交所撤单输入参数";
inline constexpr char kTextShenzhenRevokeInvoke[] = " 调用深交所撤单服务";
inline constexpr char kTextShenzhenRevokeParse[] = " 解析深交所撤单服务返回包";
inline constexpr char kTextFuturesRevokePack[] = " 解析中金所撤单输入参数";
inline constexpr char kTextFuturesRevokeInvoke[] = " 调用中金所撤单服务";
inline constexpr char kTextFuturesRevokeParse[] = " 解析中金所撤单服务返回包";

// ERROR records of what the host or a reply failed to give.  The record
// starts with the operation's name.
// The host gave no service interface or no message object: nothing sent.
inline constexpr char kTextNoHostMessage[] = "：主机未提供服务接口或消息对象，未调用服务";
// A call succeeded but its reply has no reader or no row to read.
inline constexpr char kTextEmptyReply[] = "：服务返回包为空，按调用失败处理，功能号：";
// A reply announced more result lines than are read; followed by the
// announced count, this text and the number read.
inline constexpr char kTextTooManyResultLines[] = "ParseEntrustDetail 返回包委托笔数过大：";
inline constexpr char kTextResultLinesRead[] = "，只读取前";

// UpdateReplyFlag.
inline constexpr char kTextReplyFlagSql[] = " sql = ";
inline constexpr char kTextReplyFlagFailed[] = "批量更新询价回应标志出错，出错信息：";
// WARN record of an answered key without its quote request; the key follows.
inline constexpr char kTextReplyKeyUnknown[] =
    "CContinueProcess::UpdateReplyFlag 已应答的询价序号没有对应的询价委托，跳过：";

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSTEXTS_H_
