/*
 * Sends a scheme's orders and cancels to the host's service interface and turns the replies into
 * event-log entries. The Do, Build and exchange-specific Parse operations mostly pick an Exchange
 * record and pass it to one shared routine, so the differences between markets are data in that
 * record. Order requests are filled by the derived process through the request operations, while
 * cancel requests are packed here from a database query. An accepted order reply adds a time to
 * m_listRevokeTime, which JudgeRevokeTimeOut later compares with the clock. SetHostObjects has to
 * run first, because the timers, the reports and the cancel statements read m_baseParam without a
 * check.
 */
#include "process/ProcessBase.h"

#include "common/ResultCodes.h"
#include "dbclient/RunQuery.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/HostMessagePair.h"
#include "log/Logging.h"
#include "platform/clock.h"
#include "process/EntrustResultLine.h"
#include "process/Exchange.h"
#include "process/ProcessColumns.h"
#include "process/ProcessTexts.h"
#include "process/ReplyReading.h"
#include "recordset/RecordSet.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyCodes.h"

namespace {

const char kTextEntrustInterval[] = " entrust interval = ";
const char kTextLastTime[] = ";last time = ";
const char kTextDiffTime[] = ";difftime=";
const char kTextRevokeInterval[] = "m_baseParam->iRevokeInterval = ";
const char kTextIsTimeOut[] = " isTimeOut = ";
const char kTextFirstTime[] = ";first time = ";

void ReportNoHostMessage(const char* operation) {
  LOG_ERROR << operation << kTextNoHostMessage;
}

// Every column of a cancel request is text.
void DeclareTextColumn(hostapi::IMessage* request, const char* name) {
  request->DeclareColumn(name, hostapi::kColumnText, processcol::kColumnWidth,
                         processcol::kColumnScale);
}

// The value of `column` in the current row of `rs`; "" when it is missing.
void PutResultText(hostapi::IMessage* request, CRecordSet* rs, const char* column) {
  // The temporary string lives until the end of this statement, so the pointer handed to PutText
  // is valid for the duration of the call.
  request->PutText(CRecordSet::AsString(rs->FieldByName(column)).c_str());
}

// How the order operations pass up "nothing to order": as success.
int NothingToDoIsOk(int result) {
  return result == kResultNothingToDo ? kResultOk : result;
}

// The list holds plain pointers and frees nothing itself, so each message is released first;
// clearing afterwards leaves no pointer to a released message behind.
void ReleaseRequests(std::list<hostapi::IMessage*>* requests) {
  for (hostapi::IMessage* request : *requests) ReleaseHostMessage(request);
  requests->clear();
}

}  // namespace

CProcessBase::CProcessBase()
    : m_pService(nullptr),
      m_iHostHandle(0),
      m_baseParam(nullptr),
      m_iQueryHostHandle(0),
      m_tLastEntrustTime(0) {
  // Seeds the timer, so the first revoke pass is measured from construction even when no order has
  // been sent yet.
  m_listRevokeTime.push_back(Now());
}

void CProcessBase::SetHostObjects(hostapi::IServiceInterface* service, int hostHandle,
                                  BaseParam* baseParam) {
  m_pService = service;
  m_iHostHandle = hostHandle;
  // The query copy is separate because RunQuery is given its address; whatever happens to it
  // there, the handle used for the event log stays as it was set.
  m_iQueryHostHandle = hostHandle;
  m_baseParam = baseParam;
}

int64_t CProcessBase::Now() { return platform::CurrentClock()->NowSeconds(); }

void CProcessBase::AppendRevokeTime() { m_listRevokeTime.push_back(Now()); }

// Of the order routines here only PlaceOrdersPerOption calls this. An accepted single-call order
// leaves the last order time alone, so the order interval does not restart from it unless a
// derived process stamps it.
void CProcessBase::StampLastEntrustTime() { m_tLastEntrustTime = Now(); }

bool CProcessBase::JudgeEntrustTimeOut() {
  const int interval = m_baseParam->iEntrustInterval;
  if (interval == 0) return true;
  // With an interval of 5 and a last order time of 100, the step is not due at 104 (4 < 5) and is
  // due at 105. Before the first stamp the last time is 0, so the difference is the whole time
  // since 1970 and any ordinary interval has passed.
  const double difference = static_cast<double>(Now() - m_tLastEntrustTime);
  LOG_DEBUG << kTextEntrustInterval << interval << kTextLastTime << m_tLastEntrustTime
            << kTextDiffTime << difference;
  return difference >= static_cast<double>(interval);
}

bool CProcessBase::JudgeRevokeTimeOut() {
  const int interval = m_baseParam->iRevokeInterval;
  LOG_DEBUG << kTextRevokeInterval << interval;
  // Zero means the opposite of what it means for the order interval: there it makes every step
  // due, here it switches timed revoking off.
  if (interval == 0) return false;
  if (m_listRevokeTime.empty()) return false;
  // Entries are appended in time order, so the front is the oldest. With an interval of 30 and
  // entries 100 and 110, a pass is due at 130; once AdvanceRevokeTimer has dropped the 100, the
  // next one is due at 140. This method only looks, so a due timer stays due until it is advanced.
  const int64_t first = m_listRevokeTime.front();
  const double difference = static_cast<double>(Now() - first);
  const bool timeOut = difference >= static_cast<double>(interval);
  LOG_DEBUG << kTextIsTimeOut << (timeOut ? 1 : 0) << kTextFirstTime << first
            << kTextDiffTime << difference;
  return timeOut;
}

void CProcessBase::AdvanceRevokeTimer() {
  // The removal comes before the test for an empty list, so a timer with a single entry restarts
  // from the current time instead of running dry, which would make JudgeRevokeTimeOut answer false
  // until the next accepted order.
  if (!m_listRevokeTime.empty()) m_listRevokeTime.pop_front();
  if (m_listRevokeTime.empty()) AppendRevokeTime();
}

// Takes the scheme id from m_baseParam, so even telling of a failure needs a linked process.
void CProcessBase::Report(char eventType, const char* title, const std::string& text) {
  WriteLogEx(m_iHostHandle, eventType, title, text, m_baseParam->szSchemaId);
}

int CProcessBase::InvokeForReply(hostapi::IMessage* request, hostapi::IMessage* reply,
                                 int function, int timeoutMs, const char* operation) {
  // A non-zero host result goes back unchanged and the reply is not looked at; the callers report
  // the failure with the text of their exchange.
  const int rc = m_pService->InvokeService(request, reply, function, timeoutMs);
  if (rc != kResultOk) return rc;
  // The answer is read from the reply's first row; a reply without one
  // says nothing about the orders, so it is not taken for an acceptance.
  if (OpenReplyRow(reply) == nullptr) {
    LOG_ERROR << operation << kTextEmptyReply << function;
    return kResultFailed;
  }
  return kResultOk;
}

// ---------------------------------------------------------------------------
// Orders.

int CProcessBase::DoEntrust() { return PlaceOrders(kShanghaiExchange, __PRETTY_FUNCTION__); }

int CProcessBase::DoSiCombiEntrust() {
  return PlaceOrders(kFuturesExchange, __PRETTY_FUNCTION__);
}

int CProcessBase::DoSzCombiEntrust() {
  return PlaceOrders(kShenzhenExchange, __PRETTY_FUNCTION__);
}

// Builds, sends and reads one request for the whole exchange, or hands over to
// PlaceOrdersPerOption when the record asks for one call per option. The message pair exists only
// on the single-call path, as the other path gets its requests from the derived process.
int CProcessBase::PlaceOrders(const Exchange& exchange, const char* function) {
  if (exchange.ordersPerOption) return PlaceOrdersPerOption(exchange, function);
  HostMessagePair messages(m_pService);
  if (!messages.ok()) {
    ReportNoHostMessage(exchange.orderOperation);
    Report(hostapi::kEventFailure, kTitleEntrustInfo, exchange.orderFailedText);
    return kResultFailed;
  }
  // The record's member pointer selects the request operation, so this routine needs no branch per
  // market.
  const int result = (this->*exchange.buildOrder)(messages.request());
  if (result != kResultOk) {
    messages.Release();
    // Only "nothing to order" turns into success. Any other result is returned as it is and
    // without an event-log entry from here.
    if (result != kResultNothingToDo) return result;
    LOG_DEBUG_FOR(function) << exchange.nothingToOrderText;
    return kResultOk;
  }
  return CallOrderService(exchange, function, messages.request(), messages.reply());
}

// Sends the requests one after another and counts the accepted ones. With three requests of which
// the second is refused, two calls are accepted: the revoke timer gains two entries, the last
// order time is that of the third call, success is announced at most once, and the result is still
// 0.
int CProcessBase::PlaceOrdersPerOption(const Exchange& exchange, const char* function) {
  LOG_DEBUG_FOR(function) << exchange.orderPrepareText;
  std::list<hostapi::IMessage*> requests;
  const int result = GetSzCombiEntrustInParam(&requests);
  if (result != kResultOk) {
    // The operation may have appended some requests before it failed, so the list is released on
    // this path too.
    ReleaseRequests(&requests);
    return NothingToDoIsOk(result);
  }
  int accepted = 0;
  for (hostapi::IMessage* request : requests) {
    // Without a service interface the reply stays null, so each request is reported as failed
    // below and none is sent.
    hostapi::IMessage* reply =
        m_pService != nullptr ? m_pService->NewMessage(hostapi::kPluginMessageKind) : nullptr;
    LOG_DEBUG_FOR(function) << exchange.orderInvokeText;
    int rc = kResultFailed;
    if (request == nullptr || reply == nullptr) {
      ReportNoHostMessage(exchange.orderOperation);
      Report(hostapi::kEventFailure, kTitleEntrustInfo, exchange.orderFailedText);
    } else {
      rc = CallOrderService(exchange, function, request, reply);
    }
    // Released before the result is examined, so the continue below cannot skip it.
    ReleaseHostMessage(reply);
    if (rc != kResultOk) continue;
    // CallOrderService has already put this order into the revoke timer; the stamp restarts the
    // order interval as well.
    StampLastEntrustTime();
    ++accepted;
  }
  // Each failure has been told already; a batch without one accepted call
  // is not announced as a success.
  if (accepted > 0 && exchange.announcesAcceptedBatch) {
    Report(hostapi::kEventSuccess, kTitleEntrustInfo, kTextEntrustSucceeded);
  }
  ReleaseRequests(&requests);
  return kResultOk;
}

// Shared by both order paths, which keep ownership of request and reply and release them
// afterwards. A failed call is reported here, a refused reply in ReadOrderReply, so the callers
// add no entry of their own for either.
int CProcessBase::CallOrderService(const Exchange& exchange, const char* function,
                                   hostapi::IMessage* request, hostapi::IMessage* reply) {
  const int rc = InvokeForReply(request, reply, exchange.orderFunction, exchange.orderTimeoutMs,
                                exchange.orderOperation);
  if (rc != kResultOk) {
    if (exchange.logsFailedOrderCall) {
      LOG_DEBUG_FOR(function) << exchange.orderFailedText;
    }
    Report(hostapi::kEventFailure, kTitleEntrustInfo, exchange.orderFailedText);
    return rc;
  }
  if (exchange.orderParseText != nullptr) {
    LOG_DEBUG_FOR(function) << exchange.orderParseText;
  }
  const int result = ReadOrderReply(exchange, reply);
  if (result != kResultOk) return result;
  // Reached only for an accepted reply. Refused or failed calls leave no entry, so they cause no
  // revoke pass later.
  AppendRevokeTime();
  return kResultOk;
}

int CProcessBase::ReadOrderReply(const Exchange& exchange, hostapi::IMessage* reply) {
  hostapi::IReplyReader* reader = OpenReplyRow(reply);
  if (reader == nullptr) return kResultFailed;
  // The result column decides about the reply as a whole. An accepted reply may still hold failed
  // order lines, which ParseEntrustDetail reports one by one without changing the result.
  if (reader->ReadInteger(exchange.orderCodeColumn) != 0) {
    Report(hostapi::kEventFailure, exchange.refusalTitle,
           exchange.refusalText(ReadReplyText(reader, exchange.orderReasonColumn)));
    // Counts refusals only: two refusals and then an acceptance give 1, 2, 0. A call that fails,
    // or a reply without a row, returns earlier and leaves the count as it is.
    ++m_iRefusedInRow;
    return kResultFailed;
  }
  m_iRefusedInRow = 0;
  if (exchange.announcesAcceptedReply) {
    Report(hostapi::kEventSuccess, kTitleEntrustInfo, kTextEntrustSucceeded);
  }
  ParseRiskMsg(reply);
  ParseEntrustDetail(reply);
  return kResultOk;
}

int CProcessBase::ParseEntrustReply(hostapi::IMessage* reply) {
  return ReadOrderReply(kShanghaiExchange, reply);
}

int CProcessBase::ParseSiEntrustReply(hostapi::IMessage* reply) {
  return ReadOrderReply(kFuturesExchange, reply);
}

int CProcessBase::ParseSzEntrustReply(hostapi::IMessage* reply) {
  return ReadOrderReply(kShenzhenExchange, reply);
}

int CProcessBase::ParseRiskMsg(hostapi::IMessage* reply) {
  hostapi::IReplyReader* reader = OpenReplyRow(reply);
  if (reader == nullptr) return kResultOk;
  const std::string remark = ReadReplyText(reader, processcol::kRiskMessage);
  LOG_DEBUG << kTextRiskMessage << remark;
  return kResultOk;
}

int CProcessBase::ParseEntrustDetail(hostapi::IMessage* reply) {
  hostapi::IReplyReader* reader = OpenReplyRow(reply);
  if (reader == nullptr) return kResultOk;
  int count = reader->ReadInteger(processcol::kEntrustCount);
  // The answered keys matter only under this run strategy; under the others the list is left
  // untouched.
  const bool keepKeys = m_baseParam->iRunStrategy == kRunStrategyAnswerRequests;
  // Cleared before the lines are read, so the list describes this reply alone and ends up empty
  // when no line was accepted.
  if (keepKeys) m_listReplyKey.clear();
  reader->SelectColumn(processcol::kEntrustMsg);
  // A count of 3 reads EntrustMsg0 to EntrustMsg2; a count of zero or less reads nothing.
  for (int i = 0; i < count; ++i) {
    const std::string column = processcol::kEntrustMsg + std::to_string(i);
    const std::string text = ReadReplyText(reader, column.c_str());
    // The count comes from the back end: a broken one must not keep the
    // host's thread writing event-log entries for ever.  Past the lines
    // every reply is read to, the first line the reply lacks ends it.
    if (i >= kMaxEntrustResultLines && text.empty()) {
      LOG_ERROR << kTextTooManyResultLines << count << kTextResultLinesRead << i;
      break;
    }
    const EntrustResultLine line = ParseEntrustResultLine(text);
    if (line.failed != 0) {
      Report(hostapi::kEventFailure, kTitleEntrustReply, EntrustFailedReasonText(line.reason));
      // Skips the key below, so a request whose order line failed does not count as answered.
      continue;
    }
    if (keepKeys) m_listReplyKey.push_back(line.quoteRequestKey);
    if (line.warning != 0) {
      Report(hostapi::kEventWarning, kTitleEntrustReply,
             EntrustAcceptedWithWarningText(line.batch, line.serial));
    } else {
      Report(hostapi::kEventSuccess, kTitleEntrustReply,
             EntrustAcceptedText(line.batch, line.serial));
    }
  }
  return kResultOk;
}

// ---------------------------------------------------------------------------
// Cancels.

int CProcessBase::QueryTimedOutOrders(bool built, const std::string& sql, CRecordSet* rs) {
  // A statement that could not be built (the builder has logged why) is a
  // failed query: nothing is sent to the database.
  if (!built || RunQuery(rs, &m_iQueryHostHandle, sql) != kResultOk) {
    Report(hostapi::kEventFailure, kTitleQueryFailed, kTextTimeoutQueryFailed);
    return kResultFailed;
  }
  // Keeps "no timed-out order" apart from a failed query: CancelTimedOut turns the first into
  // success and the second into a failure.
  return rs->RowCount() == 0 ? kResultNothingToDo : kResultOk;
}

// The column table drives both loops below. PutText takes no column name, so values are matched by
// position, and each row has to supply them in the order in which the columns were declared. Two
// rows with five columns give ten values.
int CProcessBase::BuildCancelRequest(const Exchange& exchange, hostapi::IMessage* request) {
  std::string sql;
  const bool built = exchange.timeoutStatement(*m_baseParam, &sql);
  CRecordSet rs;
  const int result = QueryTimedOutOrders(built, sql, &rs);
  // Returns before StartRequest, so the request stays unopened when there is nothing to pack.
  if (result != kResultOk) return result;
  const CancelColumn* const first = exchange.cancelColumns;
  const CancelColumn* const last = first + exchange.cancelColumnCount;
  request->StartRequest();
  for (const CancelColumn* column = first; column != last; ++column) {
    DeclareTextColumn(request, column->name);
  }
  for (; rs.IsValidRow(); rs.Next()) {
    for (const CancelColumn* column = first; column != last; ++column) {
      // There is no default branch: a new CancelValue needs its own case, or its column gets no
      // value and the later values of the row move up by one.
      switch (column->value) {
        case CancelValue::kResultColumn:
          PutResultText(request, &rs, column->resultColumn);
          break;
        case CancelValue::kTimeoutCause:
          request->PutText(processcol::kRevokeCauseTimeout);
          break;
        case CancelValue::kAssetId:
          request->PutText(m_baseParam->szAssetId.c_str());
          break;
      }
    }
  }
  request->FinishRequest();
  return kResultOk;
}

int CProcessBase::BuildRevokeRequest(hostapi::IMessage* request) {
  return BuildCancelRequest(kShanghaiExchange, request);
}

int CProcessBase::BuildSzRevokeRequest(hostapi::IMessage* request) {
  return BuildCancelRequest(kShenzhenExchange, request);
}

int CProcessBase::BuildSiRevokeRequest(hostapi::IMessage* request) {
  return BuildCancelRequest(kFuturesExchange, request);
}

int CProcessBase::DoRevoke() { return CancelTimedOut(kShanghaiExchange, __PRETTY_FUNCTION__); }

int CProcessBase::DoSzRevoke() { return CancelTimedOut(kShenzhenExchange, __PRETTY_FUNCTION__); }

int CProcessBase::DoSiRevoke() { return CancelTimedOut(kFuturesExchange, __PRETTY_FUNCTION__); }

// Queries the timed-out orders, packs them into one request and sends it. The revoke timer is not
// touched here; advancing it is a separate step through AdvanceRevokeTimer.
int CProcessBase::CancelTimedOut(const Exchange& exchange, const char* function) {
  HostMessagePair messages(m_pService);
  LOG_DEBUG_FOR(function) << exchange.cancelPackText;
  if (!messages.ok()) {
    ReportNoHostMessage(exchange.cancelOperation);
    ReportCancelFailed(exchange.cancelFailedText);
    return kResultFailed;
  }
  const int result = BuildCancelRequest(exchange, messages.request());
  if (result != kResultOk) {
    messages.Release();
    if (result == kResultNothingToDo) return kResultOk;
    // After a failed query the operator has already been told by QueryTimedOutOrders; this adds a
    // second entry only for an exchange whose record holds a text for it.
    ReportCancelFailed(exchange.cancelRequestFailedText);
    return exchange.failedCancelGivesMinusOne ? kResultFailed : result;
  }
  // Written only once there are orders to cancel, so a pass that finds none leaves no entry in the
  // event log.
  Report(hostapi::kEventSuccess, kTitleRevokeStart, kTextRevokeStart);
  LOG_DEBUG_FOR(function) << exchange.cancelInvokeText;
  const int rc = InvokeForReply(messages.request(), messages.reply(), exchange.cancelFunction,
                                exchange.cancelTimeoutMs, exchange.cancelOperation);
  if (rc != kResultOk) {
    ReportCancelFailed(exchange.cancelFailedText);
    return exchange.failedCancelGivesMinusOne ? kResultFailed : rc;
  }
  LOG_DEBUG_FOR(function) << exchange.cancelParseText;
  // The return value is not used: a refused cancel is reported inside, and the operation still
  // counts as carried out.
  ReadRevokeReply(messages.reply(), exchange.cancelCodeColumn, exchange.cancelReasonColumn);
  return kResultOk;
}

void CProcessBase::ReportCancelFailed(const char* text) {
  if (text != nullptr) Report(hostapi::kEventFailure, kTitleRevokeFailed, text);
}

int CProcessBase::ReadRevokeReply(hostapi::IMessage* reply, const char* codeColumn,
                                  const char* reasonColumn) {
  hostapi::IReplyReader* reader = OpenReplyRow(reply);
  // InvokeForReply has already made sure of a row when CancelTimedOut calls this; the check serves
  // the public Parse operations, where a reply without a row is passed over silently.
  if (reader == nullptr) return kResultOk;
  const int code = reader->ReadInteger(codeColumn);
  const std::string reason = ReadReplyText(reader, reasonColumn);
  if (code != 0) {
    Report(hostapi::kEventFailure, kTitleRevokeFailed, RevokeFailedReasonText(reason));
  } else {
    Report(hostapi::kEventSuccess, kTitleRevokeSucceeded, kTextRevokeSucceeded);
  }
  return kResultOk;
}

int CProcessBase::ParseRevokeReply(hostapi::IMessage* reply) {
  return ReadRevokeReply(reply, processcol::kErrCode, processcol::kErrMsg);
}

int CProcessBase::ParseSzRevokeReply(hostapi::IMessage* reply) {
  return ReadRevokeReply(reply, processcol::kErrorNo, processcol::kErrorInfo);
}
