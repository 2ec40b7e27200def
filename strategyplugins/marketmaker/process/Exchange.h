// The order and cancel route of each exchange, one record per market: what
// the process base's one order routine and one cancel routine need to know
// of it.  Each difference between the exchanges is a named field here.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_EXCHANGE_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_EXCHANGE_H_

#include <string>

#include "hostapi/IMessage.h"
#include "params/BaseParam.h"

class CProcessBase;

// Where the value of one cancel request column comes from.
enum class CancelValue {
  kResultColumn,  // the time-out statement's column `resultColumn`
  kTimeoutCause,  // processcol::kRevokeCauseTimeout
  kAssetId,       // the scheme's szAssetId
};

struct CancelColumn {
  const char* name;
  CancelValue value;
  const char* resultColumn;  // for kResultColumn, otherwise null
};

struct Exchange {
  const char* marketNo;  // c_market_no

  // Orders.
  int orderFunction;
  int orderTimeoutMs;
  // One call per option (Shenzhen), each request built by
  // GetSzCombiEntrustInParam, instead of one call carrying every order
  // built by `buildOrder`.
  bool ordersPerOption;
  int (CProcessBase::*buildOrder)(hostapi::IMessage* request);
  // The operation named by the ERROR records of the order routine.
  const char* orderOperation;
  // DEBUG texts: before the requests are built, before each call, before
  // each reply is read (null: no record); when there is nothing to order.
  const char* orderPrepareText;
  const char* orderInvokeText;
  const char* orderParseText;
  const char* nothingToOrderText;
  // The operator's text of a failed order call ("调用...委托服务失败"), also
  // written as a DEBUG record when `logsFailedOrderCall`.
  const char* orderFailedText;
  bool logsFailedOrderCall;
  // The order reply: its result and reason columns, the title and text of
  // a refusal; "委托成功" for each accepted reply, or once per batch with at
  // least one accepted call.
  const char* orderCodeColumn;
  const char* orderReasonColumn;
  const char* refusalTitle;
  std::string (*refusalText)(const std::string& reason);
  bool announcesAcceptedReply;
  bool announcesAcceptedBatch;

  // Cancels.
  int cancelFunction;
  int cancelTimeoutMs;
  const char* cancelOperation;
  // The time-out statement (CSQLDefine) and the request's columns, in order.
  bool (*timeoutStatement)(const BaseParam& baseParam, std::string* sql);
  const CancelColumn* cancelColumns;
  int cancelColumnCount;
  // DEBUG texts: packing, calling, reading the reply.
  const char* cancelPackText;
  const char* cancelInvokeText;
  const char* cancelParseText;
  // The operator's texts of a failed cancel call and of a failed time-out
  // query (title "撤单失败"); null: nothing is told (Shanghai).
  const char* cancelFailedText;
  const char* cancelRequestFailedText;
  // Shanghai gives -1 for every failed cancel; the others give the failed
  // step's own result.
  bool failedCancelGivesMinusOne;
  // The cancel reply's result and reason columns.
  const char* cancelCodeColumn;
  const char* cancelReasonColumn;
};

extern const Exchange kShanghaiExchange;
extern const Exchange kShenzhenExchange;
extern const Exchange kFuturesExchange;

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_EXCHANGE_H_
