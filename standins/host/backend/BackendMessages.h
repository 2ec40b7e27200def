// The texts the order and cancel services put into their replies for the
// operator (GBK once compiled), each written once.
#ifndef STANDINS_HOST_BACKEND_BACKENDMESSAGES_H_
#define STANDINS_HOST_BACKEND_BACKENDMESSAGES_H_

namespace host {

// Refusals of a whole request (ErrMsg / error_info).
constexpr const char kMsgNotConfigured[] = "主机未配置交易数据库（[host] database）";
constexpr const char kMsgUnreadablePrefix[] = "请求无法解析：";
constexpr const char kMsgDatabasePrefix[] = "交易数据库出错，未做任何变更：";

// Reasons of a failed order (field 7 of its result line).
constexpr const char kMsgWrongMarket[] = "市场代码与委托服务不符";
constexpr const char kMsgBadAccountNumber[] = "基金、资产单元、组合或操作员编号不是整数";
constexpr const char kMsgNoScheme[] = "基金和组合不属于本市场的做市方案";
constexpr const char kMsgWrongAsset[] = "资产单元与做市方案不符";
constexpr const char kMsgWrongStockholder[] = "股东账号与做市方案不符";
constexpr const char kMsgWrongSeat[] = "申报席位与做市方案不符";
constexpr const char kMsgWrongOperator[] = "操作员与做市方案不符";
constexpr const char kMsgUnknownReportCode[] = "本市场没有该申报代码";
constexpr const char kMsgNotInScheme[] = "该期权不属于做市方案";
constexpr const char kMsgSuspended[] = "该证券已停牌";
constexpr const char kMsgBadDirection[] = "委托方向不是V、Y、X、W之一";
constexpr const char kMsgBadAmount[] = "委托数量必须大于0";
constexpr const char kMsgBadPrice[] = "委托价格必须大于0";
constexpr const char kMsgOffGrid[] = "委托价格不是最小变动价位的整数倍";
constexpr const char kMsgOutsideLimits[] = "委托价格超出当日涨跌停价格";
// A closing order (leg) asks for more than the position can close now;
// the amount it could still close follows the words.
constexpr const char kMsgCloseExceedsEnable[] = "平仓数量超过可用持仓，可用数量：";
constexpr const char kMsgBuyLeg[] = "买方";
constexpr const char kMsgSaleLeg[] = "卖方";

// The risk remark of an order reply: counts of accepted, warned and failed
// orders follow the words.
constexpr const char kMsgRiskAccepted[] = "成功";
constexpr const char kMsgRiskWarned[] = "笔，其中触犯预警类风控";
constexpr const char kMsgRiskFailed[] = "笔，失败";
constexpr const char kMsgRiskUnit[] = "笔";

// Cancels: why a named order was not cancelled.
constexpr const char kMsgCancelUnknown[] = "委托不存在：";
constexpr const char kMsgCancelFinal[] = "委托已是终态，无法撤单：";
constexpr const char kMsgCancelNotOwner[] = "委托不属于该操作员或资产单元：";
constexpr const char kMsgCancelWrongMarket[] = "市场代码与撤单服务不符：";
constexpr const char kMsgCancelSeparator[] = "；";

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_BACKENDMESSAGES_H_
