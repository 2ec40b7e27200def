/*
 * Holds the order and cancel routes of the three markets as constant data, so that shared routines
 * can serve them without a branch per market. A route names the host functions and their timeouts,
 * the builder of the order request, the statement that finds timed-out orders, and the reply
 * columns to read. The cancel tables tell how a row of that statement becomes a cancel request.
 * The records are filled by position, so entries must follow the field order of Exchange; the
 * names in the comments are not checked by the compiler.
 */
#include "process/Exchange.h"

#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "hostapi/HostFunctions.h"
#include "process/ProcessBase.h"
#include "process/ProcessColumns.h"
#include "process/ProcessTexts.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyCodes.h"

namespace {

// Shanghai identifies the order to cancel by its serial number alone, copied from the statement's
// result.
constexpr CancelColumn kShanghaiCancelColumns[] = {
    {processcol::kSerialNo, CancelValue::kResultColumn, processcol::kResultEntrustSerialNo},
};

// The rows stand in the order in which the request's columns are packed. A row whose value does
// not come from the statement has a null result column, so the value kind must be tested before
// that pointer is used. Shenzhen names the order by its report serial number and market.
constexpr CancelColumn kShenzhenCancelColumns[] = {
    {processcol::kOperatorNo, CancelValue::kResultColumn, processcol::kResultOperatorNo},
    {processcol::kRevokeCause, CancelValue::kTimeoutCause, nullptr},
    {processcol::kReportSerialNo, CancelValue::kResultColumn, processcol::kResultReportSerialNo},
    {processcol::kMarketNo, CancelValue::kResultColumn, processcol::kResultMarketNo},
};

// Differs from Shenzhen in how the order is named: by its entrust serial number, together with the
// asset id, which comes from the scheme and not from the statement's result.
constexpr CancelColumn kFuturesCancelColumns[] = {
    {processcol::kOperatorNo, CancelValue::kResultColumn, processcol::kResultOperatorNo},
    {processcol::kRevokeCause, CancelValue::kTimeoutCause, nullptr},
    {processcol::kEntrustSerialNo, CancelValue::kResultColumn, processcol::kResultEntrustSerialNo},
    {processcol::kAssetId, CancelValue::kAssetId, nullptr},
};

// Takes the array by reference so that N is deduced from its type: 1 for the Shanghai table and 4
// for each of the others. A plain pointer would not compile, so a count cannot silently be wrong
// when rows are added.
template <int N>
constexpr int CountOf(const CancelColumn (&)[N]) {
  return N;
}

}  // namespace

// All orders travel in one call, filled through buildOrder. That pointer names a virtual method,
// so calling it on a process reaches the override of the derived class. The null texts switch off
// their DEBUG records and operator messages, so they must be tested before use. A failed cancel
// tells the operator nothing and gives -1.
const Exchange kShanghaiExchange = {
    /*marketNo=*/kMarketNoShanghai,
    /*orderFunction=*/hostapi::kFunctionShanghaiOrder,
    /*orderTimeoutMs=*/hostapi::kTimeoutShanghaiOrderMs,
    /*ordersPerOption=*/false,
    /*buildOrder=*/&CProcessBase::GetEntrustInParam,
    /*orderOperation=*/"CProcessBase::DoEntrust",
    /*orderPrepareText=*/nullptr,
    /*orderInvokeText=*/nullptr,
    /*orderParseText=*/nullptr,
    /*nothingToOrderText=*/kTextShanghaiNothingToOrder,
    /*orderFailedText=*/kTextShanghaiEntrustServiceFailed,
    /*logsFailedOrderCall=*/false,
    /*orderCodeColumn=*/processcol::kErrCode,
    /*orderReasonColumn=*/processcol::kErrMsg,
    /*refusalTitle=*/kTitleEntrustFailed,
    /*refusalText=*/EntrustFailedReasonText,
    /*announcesAcceptedReply=*/true,
    /*announcesAcceptedBatch=*/false,
    /*cancelFunction=*/hostapi::kFunctionShanghaiCancel,
    /*cancelTimeoutMs=*/hostapi::kTimeoutShanghaiCancelMs,
    /*cancelOperation=*/"CProcessBase::DoRevoke",
    /*timeoutStatement=*/CSQLDefine::SQL_GetOutTimeRecord,
    /*cancelColumns=*/kShanghaiCancelColumns,
    /*cancelColumnCount=*/CountOf(kShanghaiCancelColumns),
    /*cancelPackText=*/kTextShanghaiRevokePack,
    /*cancelInvokeText=*/kTextShanghaiRevokeInvoke,
    /*cancelParseText=*/kTextShanghaiRevokeParse,
    /*cancelFailedText=*/nullptr,
    /*cancelRequestFailedText=*/nullptr,
    /*failedCancelGivesMinusOne=*/true,
    /*cancelCodeColumn=*/processcol::kErrCode,
    /*cancelReasonColumn=*/processcol::kErrMsg,
};

// The only route with one call per option, which is why buildOrder is null: a null member pointer
// must not be called, so ordersPerOption has to be tested first. Success is announced per batch,
// so if two of three calls are accepted the operator gets one message, not two. The reply's result
// and reason stand under other column names than in the other two markets, for orders and cancels
// alike.
const Exchange kShenzhenExchange = {
    /*marketNo=*/kMarketNoShenzhen,
    /*orderFunction=*/hostapi::kFunctionShenzhenOrder,
    /*orderTimeoutMs=*/hostapi::kTimeoutShenzhenOrderMs,
    /*ordersPerOption=*/true,
    /*buildOrder=*/nullptr,
    /*orderOperation=*/"CProcessBase::DoSzCombiEntrust",
    /*orderPrepareText=*/kTextShenzhenGetRequests,
    /*orderInvokeText=*/kTextShenzhenInvoke,
    /*orderParseText=*/kTextShenzhenParseReply,
    /*nothingToOrderText=*/nullptr,
    /*orderFailedText=*/kTextShenzhenEntrustServiceFailed,
    /*logsFailedOrderCall=*/false,
    /*orderCodeColumn=*/processcol::kErrorNo,
    /*orderReasonColumn=*/processcol::kErrorInfo,
    /*refusalTitle=*/kTitleEntrustInfo,
    /*refusalText=*/EntrustFailedInfoText,
    /*announcesAcceptedReply=*/false,
    /*announcesAcceptedBatch=*/true,
    /*cancelFunction=*/hostapi::kFunctionShenzhenCancel,
    /*cancelTimeoutMs=*/hostapi::kTimeoutShenzhenCancelMs,
    /*cancelOperation=*/"CProcessBase::DoSzRevoke",
    /*timeoutStatement=*/CSQLDefine::SQL_GetSzOutTimeRecord,
    /*cancelColumns=*/kShenzhenCancelColumns,
    /*cancelColumnCount=*/CountOf(kShenzhenCancelColumns),
    /*cancelPackText=*/kTextShenzhenRevokePack,
    /*cancelInvokeText=*/kTextShenzhenRevokeInvoke,
    /*cancelParseText=*/kTextShenzhenRevokeParse,
    /*cancelFailedText=*/kTextShenzhenRevokeServiceFailed,
    /*cancelRequestFailedText=*/kTextShenzhenRevokeParamFailed,
    /*failedCancelGivesMinusOne=*/false,
    /*cancelCodeColumn=*/processcol::kErrorNo,
    /*cancelReasonColumn=*/processcol::kErrorInfo,
};

// Builds one request for all orders, as Shanghai does, but through the futures builder. Neither
// success flag is set, so accepted orders are not announced, while a failed order call is also
// written to the DEBUG log. A failed cancel keeps the result of the step that failed.
const Exchange kFuturesExchange = {
    /*marketNo=*/kMarketNoFutures,
    /*orderFunction=*/hostapi::kFunctionFuturesOrder,
    /*orderTimeoutMs=*/hostapi::kTimeoutFuturesOrderMs,
    /*ordersPerOption=*/false,
    /*buildOrder=*/&CProcessBase::GetSiCombiEntrustInParam,
    /*orderOperation=*/"CProcessBase::DoSiCombiEntrust",
    /*orderPrepareText=*/nullptr,
    /*orderInvokeText=*/nullptr,
    /*orderParseText=*/nullptr,
    /*nothingToOrderText=*/kTextFuturesNothingToOrder,
    /*orderFailedText=*/kTextFuturesEntrustServiceFailed,
    /*logsFailedOrderCall=*/true,
    /*orderCodeColumn=*/processcol::kErrCode,
    /*orderReasonColumn=*/processcol::kErrMsg,
    /*refusalTitle=*/kTitleEntrustFailed,
    /*refusalText=*/EntrustFailedReasonText,
    /*announcesAcceptedReply=*/false,
    /*announcesAcceptedBatch=*/false,
    /*cancelFunction=*/hostapi::kFunctionFuturesCancel,
    /*cancelTimeoutMs=*/hostapi::kTimeoutFuturesCancelMs,
    /*cancelOperation=*/"CProcessBase::DoSiRevoke",
    /*timeoutStatement=*/CSQLDefine::SQL_GetSiOutTimeRecord,
    /*cancelColumns=*/kFuturesCancelColumns,
    /*cancelColumnCount=*/CountOf(kFuturesCancelColumns),
    /*cancelPackText=*/kTextFuturesRevokePack,
    /*cancelInvokeText=*/kTextFuturesRevokeInvoke,
    /*cancelParseText=*/kTextFuturesRevokeParse,
    /*cancelFailedText=*/kTextFuturesRevokeServiceFailed,
    /*cancelRequestFailedText=*/kTextFuturesRevokeParamFailed,
    /*failedCancelGivesMinusOne=*/false,
    /*cancelCodeColumn=*/processcol::kErrCode,
    /*cancelReasonColumn=*/processcol::kErrMsg,
};
