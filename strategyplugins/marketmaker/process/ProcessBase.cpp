#include "process/ProcessBase.h"

#include "commparam/HostMessagePair.h"
#include "common/ResultCodes.h"
#include "dbclient/RunQuery.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "platform/clock.h"
#include "process/CallMessages.h"
#include "process/EntrustResultLine.h"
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

// The operations, as their ERROR records name them.
const char kOpDoEntrust[] = "CProcessBase::DoEntrust";
const char kOpDoSzCombiEntrust[] = "CProcessBase::DoSzCombiEntrust";
const char kOpDoSiCombiEntrust[] = "CProcessBase::DoSiCombiEntrust";
const char kOpDoRevoke[] = "CProcessBase::DoRevoke";
const char kOpDoSzRevoke[] = "CProcessBase::DoSzRevoke";
const char kOpDoSiRevoke[] = "CProcessBase::DoSiRevoke";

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
  request->PutText(CRecordSet::AsString(rs->FieldByName(column)).c_str());
}

// How the order operations pass up "nothing to order": as success.
int NothingToDoIsOk(int result) {
  return result == kResultNothingToDo ? kResultOk : result;
}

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
  m_listRevokeTime.push_back(Now());
}

void CProcessBase::SetHostObjects(hostapi::IServiceInterface* service, int hostHandle,
                                  BaseParam* baseParam) {
  m_pService = service;
  m_iHostHandle = hostHandle;
  m_iQueryHostHandle = hostHandle;
  m_baseParam = baseParam;
}

int64_t CProcessBase::Now() { return platform::CurrentClock()->NowSeconds(); }

void CProcessBase::AppendRevokeTime() { m_listRevokeTime.push_back(Now()); }

void CProcessBase::StampLastEntrustTime() { m_tLastEntrustTime = Now(); }

bool CProcessBase::JudgeEntrustTimeOut() {
  const int interval = m_baseParam->iEntrustInterval;
  if (interval == 0) return true;
  const double difference = static_cast<double>(Now() - m_tLastEntrustTime);
  LOG_DEBUG << kTextEntrustInterval << interval << kTextLastTime << m_tLastEntrustTime
            << kTextDiffTime << difference;
  return difference >= static_cast<double>(interval);
}

bool CProcessBase::JudgeRevokeTimeOut() {
  const int interval = m_baseParam->iRevokeInterval;
  LOG_DEBUG << kTextRevokeInterval << interval;
  if (interval == 0) return false;
  if (m_listRevokeTime.empty()) return false;
  const int64_t first = m_listRevokeTime.front();
  const double difference = static_cast<double>(Now() - first);
  const bool timeOut = difference >= static_cast<double>(interval);
  LOG_DEBUG << kTextIsTimeOut << (timeOut ? 1 : 0) << kTextFirstTime << first
            << kTextDiffTime << difference;
  return timeOut;
}

void CProcessBase::AdvanceRevokeTimer() {
  if (!m_listRevokeTime.empty()) m_listRevokeTime.pop_front();
  if (m_listRevokeTime.empty()) AppendRevokeTime();
}

void CProcessBase::Report(char eventType, const char* title, const std::string& text) {
  WriteLogEx(m_iHostHandle, eventType, title, text, m_baseParam->szSchemaId);
}

int CProcessBase::InvokeForReply(hostapi::IMessage* request, hostapi::IMessage* reply,
                                 int function, int timeoutMs, const char* operation) {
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

int CProcessBase::DoEntrust() {
  CallMessages messages(m_pService);
  if (!messages.ok()) {
    ReportNoHostMessage(kOpDoEntrust);
    Report(hostapi::kEventFailure, kTitleEntrustInfo, kTextShanghaiEntrustServiceFailed);
    return kResultFailed;
  }
  int result = GetEntrustInParam(messages.request());
  if (result != kResultOk) {
    messages.Release();
    if (result != kResultNothingToDo) return result;
    LOG_DEBUG << kTextShanghaiNothingToOrder;
    return kResultOk;
  }
  const int rc = InvokeForReply(messages.request(), messages.reply(),
                                hostapi::kFunctionShanghaiOrder,
                                hostapi::kTimeoutShanghaiOrderMs, kOpDoEntrust);
  if (rc != kResultOk) {
    Report(hostapi::kEventFailure, kTitleEntrustInfo, kTextShanghaiEntrustServiceFailed);
    return rc;
  }
  result = ParseEntrustReply(messages.reply());
  messages.Release();
  if (result != kResultOk) return result;
  AppendRevokeTime();
  return kResultOk;
}

int CProcessBase::DoSiCombiEntrust() {
  CallMessages messages(m_pService);
  if (!messages.ok()) {
    ReportNoHostMessage(kOpDoSiCombiEntrust);
    Report(hostapi::kEventFailure, kTitleEntrustInfo, kTextFuturesEntrustServiceFailed);
    return kResultFailed;
  }
  int result = GetSiCombiEntrustInParam(messages.request());
  if (result != kResultOk) {
    messages.Release();
    if (result != kResultNothingToDo) return result;
    LOG_DEBUG << kTextFuturesNothingToOrder;
    return kResultOk;
  }
  const int rc = InvokeForReply(messages.request(), messages.reply(),
                                hostapi::kFunctionFuturesOrder, hostapi::kTimeoutFuturesOrderMs,
                                kOpDoSiCombiEntrust);
  if (rc != kResultOk) {
    LOG_DEBUG << kTextFuturesEntrustServiceFailed;
    Report(hostapi::kEventFailure, kTitleEntrustInfo, kTextFuturesEntrustServiceFailed);
    return rc;
  }
  result = ParseSiEntrustReply(messages.reply());
  messages.Release();
  if (result != kResultOk) return result;
  AppendRevokeTime();
  return kResultOk;
}

int CProcessBase::DoSzCombiEntrust() {
  LOG_DEBUG << kTextShenzhenGetRequests;
  std::list<hostapi::IMessage*> requests;
  const int result = GetSzCombiEntrustInParam(&requests);
  if (result != kResultOk) {
    ReleaseRequests(&requests);
    return NothingToDoIsOk(result);
  }
  int accepted = 0;
  for (hostapi::IMessage* request : requests) {
    hostapi::IMessage* reply =
        m_pService != nullptr ? m_pService->NewMessage(hostapi::kPluginMessageKind) : nullptr;
    LOG_DEBUG << kTextShenzhenInvoke;
    int rc = kResultFailed;
    if (request == nullptr || reply == nullptr) {
      ReportNoHostMessage(kOpDoSzCombiEntrust);
    } else {
      rc = InvokeForReply(request, reply, hostapi::kFunctionShenzhenOrder,
                          hostapi::kTimeoutShenzhenOrderMs, kOpDoSzCombiEntrust);
    }
    if (rc != kResultOk) {
      Report(hostapi::kEventFailure, kTitleEntrustInfo, kTextShenzhenEntrustServiceFailed);
      ReleaseHostMessage(reply);
      continue;
    }
    LOG_DEBUG << kTextShenzhenParseReply;
    const int parsed = ParseSzEntrustReply(reply);
    ReleaseHostMessage(reply);
    if (parsed != kResultOk) continue;
    AppendRevokeTime();
    StampLastEntrustTime();
    ++accepted;
  }
  // Each failure has been told already; a batch without one accepted call
  // is not announced as a success.
  if (accepted > 0) {
    Report(hostapi::kEventSuccess, kTitleEntrustInfo, kTextEntrustSucceeded);
  }
  ReleaseRequests(&requests);
  return kResultOk;
}

int CProcessBase::ReadOrderReply(hostapi::IMessage* reply, const char* codeColumn,
                                 const char* reasonColumn, const char* refusalTitle,
                                 std::string (*refusalText)(const std::string&),
                                 bool reportAcceptance) {
  hostapi::IReplyReader* reader = OpenReplyRow(reply);
  if (reader == nullptr) return kResultFailed;
  if (reader->ReadInteger(codeColumn) != 0) {
    Report(hostapi::kEventFailure, refusalTitle,
           refusalText(ReadReplyText(reader, reasonColumn)));
    return kResultFailed;
  }
  if (reportAcceptance) Report(hostapi::kEventSuccess, kTitleEntrustInfo, kTextEntrustSucceeded);
  ParseRiskMsg(reply);
  ParseEntrustDetail(reply);
  return kResultOk;
}

int CProcessBase::ParseEntrustReply(hostapi::IMessage* reply) {
  return ReadOrderReply(reply, processcol::kErrCode, processcol::kErrMsg, kTitleEntrustFailed,
                        EntrustFailedReasonText, true);
}

int CProcessBase::ParseSiEntrustReply(hostapi::IMessage* reply) {
  return ReadOrderReply(reply, processcol::kErrCode, processcol::kErrMsg, kTitleEntrustFailed,
                        EntrustFailedReasonText, false);
}

int CProcessBase::ParseSzEntrustReply(hostapi::IMessage* reply) {
  return ReadOrderReply(reply, processcol::kErrorNo, processcol::kErrorInfo, kTitleEntrustInfo,
                        EntrustFailedInfoText, false);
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
  const bool keepKeys = m_baseParam->iRunStrategy == kRunStrategyAnswerRequests;
  if (keepKeys) m_listReplyKey.clear();
  reader->SelectColumn(processcol::kEntrustMsg);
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
  return rs->RowCount() == 0 ? kResultNothingToDo : kResultOk;
}

int CProcessBase::BuildRevokeRequest(hostapi::IMessage* request) {
  std::string sql;
  const bool built = CSQLDefine::SQL_GetOutTimeRecord(*m_baseParam, &sql);
  CRecordSet rs;
  const int result = QueryTimedOutOrders(built, sql, &rs);
  if (result != kResultOk) return result;
  request->StartRequest();
  DeclareTextColumn(request, processcol::kSerialNo);
  for (; rs.IsValidRow(); rs.Next()) {
    PutResultText(request, &rs, processcol::kResultEntrustSerialNo);
  }
  request->FinishRequest();
  return kResultOk;
}

int CProcessBase::BuildSzRevokeRequest(hostapi::IMessage* request) {
  std::string sql;
  const bool built = CSQLDefine::SQL_GetSzOutTimeRecord(*m_baseParam, &sql);
  CRecordSet rs;
  const int result = QueryTimedOutOrders(built, sql, &rs);
  if (result != kResultOk) return result;
  request->StartRequest();
  DeclareTextColumn(request, processcol::kOperatorNo);
  DeclareTextColumn(request, processcol::kRevokeCause);
  DeclareTextColumn(request, processcol::kReportSerialNo);
  DeclareTextColumn(request, processcol::kMarketNo);
  for (; rs.IsValidRow(); rs.Next()) {
    PutResultText(request, &rs, processcol::kResultOperatorNo);
    request->PutText(processcol::kRevokeCauseTimeout);
    PutResultText(request, &rs, processcol::kResultReportSerialNo);
    PutResultText(request, &rs, processcol::kResultMarketNo);
  }
  request->FinishRequest();
  return kResultOk;
}

int CProcessBase::BuildSiRevokeRequest(hostapi::IMessage* request) {
  std::string sql;
  const bool built = CSQLDefine::SQL_GetSiOutTimeRecord(*m_baseParam, &sql);
  CRecordSet rs;
  const int result = QueryTimedOutOrders(built, sql, &rs);
  if (result != kResultOk) return result;
  request->StartRequest();
  DeclareTextColumn(request, processcol::kOperatorNo);
  DeclareTextColumn(request, processcol::kRevokeCause);
  DeclareTextColumn(request, processcol::kEntrustSerialNo);
  DeclareTextColumn(request, processcol::kAssetId);
  for (; rs.IsValidRow(); rs.Next()) {
    PutResultText(request, &rs, processcol::kResultOperatorNo);
    request->PutText(processcol::kRevokeCauseTimeout);
    PutResultText(request, &rs, processcol::kResultEntrustSerialNo);
    request->PutText(m_baseParam->szAssetId.c_str());
  }
  request->FinishRequest();
  return kResultOk;
}

int CProcessBase::DoRevoke() {
  CallMessages messages(m_pService);
  LOG_DEBUG << kTextShanghaiRevokePack;
  if (!messages.ok()) {
    ReportNoHostMessage(kOpDoRevoke);
    return kResultFailed;
  }
  const int result = BuildRevokeRequest(messages.request());
  if (result != kResultOk) {
    messages.Release();
    return result == kResultNothingToDo ? kResultOk : kResultFailed;
  }
  Report(hostapi::kEventSuccess, kTitleRevokeStart, kTextRevokeStart);
  LOG_DEBUG << kTextShanghaiRevokeInvoke;
  if (InvokeForReply(messages.request(), messages.reply(), hostapi::kFunctionShanghaiCancel,
                     hostapi::kTimeoutShanghaiCancelMs, kOpDoRevoke) != kResultOk) {
    return kResultFailed;
  }
  LOG_DEBUG << kTextShanghaiRevokeParse;
  ParseRevokeReply(messages.reply());
  return kResultOk;
}

int CProcessBase::DoSzRevoke() {
  CallMessages messages(m_pService);
  LOG_DEBUG << kTextShenzhenRevokePack;
  if (!messages.ok()) {
    ReportNoHostMessage(kOpDoSzRevoke);
    Report(hostapi::kEventFailure, kTitleRevokeFailed, kTextShenzhenRevokeServiceFailed);
    return kResultFailed;
  }
  const int result = BuildSzRevokeRequest(messages.request());
  if (result != kResultOk) {
    messages.Release();
    if (result == kResultNothingToDo) return kResultOk;
    Report(hostapi::kEventFailure, kTitleRevokeFailed, kTextShenzhenRevokeParamFailed);
    return result;
  }
  Report(hostapi::kEventSuccess, kTitleRevokeStart, kTextRevokeStart);
  LOG_DEBUG << kTextShenzhenRevokeInvoke;
  const int rc = InvokeForReply(messages.request(), messages.reply(),
                                hostapi::kFunctionShenzhenCancel,
                                hostapi::kTimeoutShenzhenCancelMs, kOpDoSzRevoke);
  if (rc != kResultOk) {
    Report(hostapi::kEventFailure, kTitleRevokeFailed, kTextShenzhenRevokeServiceFailed);
    return rc;
  }
  LOG_DEBUG << kTextShenzhenRevokeParse;
  ParseSzRevokeReply(messages.reply());
  return kResultOk;
}

int CProcessBase::DoSiRevoke() {
  CallMessages messages(m_pService);
  LOG_DEBUG << kTextFuturesRevokePack;
  if (!messages.ok()) {
    ReportNoHostMessage(kOpDoSiRevoke);
    Report(hostapi::kEventFailure, kTitleRevokeFailed, kTextFuturesRevokeServiceFailed);
    return kResultFailed;
  }
  const int result = BuildSiRevokeRequest(messages.request());
  if (result != kResultOk) {
    messages.Release();
    if (result == kResultNothingToDo) return kResultOk;
    Report(hostapi::kEventFailure, kTitleRevokeFailed, kTextFuturesRevokeParamFailed);
    return result;
  }
  Report(hostapi::kEventSuccess, kTitleRevokeStart, kTextRevokeStart);
  LOG_DEBUG << kTextFuturesRevokeInvoke;
  const int rc = InvokeForReply(messages.request(), messages.reply(),
                                hostapi::kFunctionFuturesCancel,
                                hostapi::kTimeoutFuturesCancelMs, kOpDoSiRevoke);
  if (rc != kResultOk) {
    Report(hostapi::kEventFailure, kTitleRevokeFailed, kTextFuturesRevokeServiceFailed);
    return rc;
  }
  LOG_DEBUG << kTextFuturesRevokeParse;
  ParseRevokeReply(messages.reply());
  return kResultOk;
}

int CProcessBase::ReadRevokeReply(hostapi::IMessage* reply, const char* codeColumn,
                                  const char* reasonColumn) {
  hostapi::IReplyReader* reader = OpenReplyRow(reply);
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
