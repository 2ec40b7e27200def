/*
 * Decides when a scheme's orders and cancels are due and sends them by the route of its market.
 * The base's order routines come back to the request operations here, which hand the work to the
 * strategy chosen by iRunStrategy. After an order step the count of refusals goes to that
 * strategy's risk rules, and the revoke step asks the same rules whether the scheme is stopped, so
 * refusals can lead to cancels in a later step. InitStrategy must run first, as it gives the
 * strategies their parameters.
 */
#include "process/ContinueProcess.h"

#include <string>
#include <vector>

#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "process/ProcessTexts.h"
#include "sql/SQLDefine.h"
#include "strategy/StrategyCodes.h"
#include "risk/RiskControl.h"

namespace {

// The ERROR record of a request operation asked for a run strategy it does
// not serve.
int ReportStrategyMismatch(int line, int runStrategy) {
  // The record carries the line constant handed in by the caller, so mismatches from the three
  // request operations stay distinguishable although they share this helper.
  LogRecord(__FILE__, line, LogLevel::kError).stream() << kTextStrategyMismatch << runStrategy;
  return kResultFailed;
}

}  // namespace

CContinueProcess::CContinueProcess() : m_bFirstStep(true) {}

int CContinueProcess::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) {
  const int runStrategy = m_baseParam->iRunStrategy;
  if (runStrategy == kRunStrategyPriceModify) {
    return m_priceModify.GetSzCombiEntrustInParam(requests);
  }
  if (runStrategy == kRunStrategyRatioModify) {
    return m_ratioModify.GetSzCombiEntrustInParam(requests);
  }
  return ReportStrategyMismatch(kLineShenzhenStrategyMismatch, runStrategy);
}

int CContinueProcess::GetSiCombiEntrustInParam(hostapi::IMessage* request) {
  const int runStrategy = m_baseParam->iRunStrategy;
  if (runStrategy == kRunStrategyPriceModify) {
    return m_priceModify.GetSiCombiEntrustInParam(request);
  }
  if (runStrategy == kRunStrategyRatioModify) {
    return m_ratioModify.GetSiCombiEntrustInParam(request);
  }
  if (runStrategy == kRunStrategyAnswerRequests) {
    return m_respRatioModify.GetSiCombiEntrustInParam(request);
  }
  return ReportStrategyMismatch(kLineFuturesStrategyMismatch, runStrategy);
}

int CContinueProcess::GetEntrustInParam(hostapi::IMessage* request) {
  const int runStrategy = m_baseParam->iRunStrategy;
  if (runStrategy == kRunStrategyPriceModify) return m_priceModify.GetEntrustInParam(request);
  if (runStrategy == kRunStrategyRatioModify) return m_ratioModify.GetEntrustInParam(request);
  // Run strategy 4 also ends here, because quote requests are answered through the futures
  // operation only.
  return ReportStrategyMismatch(kLineShanghaiStrategyMismatch, runStrategy);
}

int CContinueProcess::InitStrategy() {
  // For each strategy Init comes before ParseParam, since it hands over the text that is then
  // parsed.
  m_priceModify.Init(m_baseParam->szPriceModifyParam, m_baseParam, m_pService, m_iHostHandle);
  m_priceModify.ParseParam();
  m_ratioModify.Init(m_baseParam->szRatioModifyParam, m_baseParam, m_pService, m_iHostHandle);
  m_ratioModify.ParseParam();
  m_respRatioModify.Init(m_baseParam->szRespRatioModifyParam, m_baseParam, m_pService,
                         m_iHostHandle);
  m_respRatioModify.ParseParam();
  return kResultOk;
}

int CContinueProcess::JudgeDoEntrust() {
  if (!JudgeEntrustTimeOut()) return kResultOk;
  // The first due step tells the operator nothing. The flag is cleared before the market is looked
  // at, so an unknown market uses up the silent step too.
  if (!m_bFirstStep) {
    WriteLogEx(m_iHostHandle, hostapi::kEventSuccess, kTitleEntrustIssue,
               kTextEntrustIntervalPassed, m_baseParam->szSchemaId);
  }
  m_bFirstStep = false;

  const std::string& market = m_baseParam->szMarketNo;
  int result = kResultOk;
  if (market == kMarketNoShanghai) {
    result = DoEntrust();
    LOG_DEBUG_AT(kLineShanghaiEntrustDone) << kTextShanghaiEntrustDone << result;
  } else if (market == kMarketNoShenzhen) {
    result = DoSzCombiEntrust();
    LOG_DEBUG_AT(kLineShenzhenEntrustDone) << kTextShenzhenEntrustDone << result;
  } else if (market == kMarketNoFutures) {
    result = DoSiCombiEntrust();
    // Runs whatever result the order call gave, and must come before the next request building,
    // which replaces the index that the recorded reply keys point into.
    if (m_baseParam->iRunStrategy == kRunStrategyAnswerRequests) UpdateReplyFlag();
    LOG_DEBUG_AT(kLineFuturesEntrustDone) << kTextFuturesEntrustDone << result;
  } else {
    LOG_DEBUG_AT(kLineUnknownMarket) << kTextUnknownMarket << market;
    // Leaving here skips both the report to the risk rules and the time stamp.
    return kResultFailed;
  }
  // Reached for a failed order call as well, so the risk rules hear of the refusals and the
  // interval starts again even when the result is not kResultOk.
  TellRiskOfRefusals();
  StampLastEntrustTime();
  return result;
}

// The result points at a member held by value: callers must not delete it or keep it longer than
// this process. They also have to handle null, which any run strategy outside the three cases
// gives.
CStrategyBase* CContinueProcess::ActiveStrategy() {
  switch (m_baseParam->iRunStrategy) {
    case kRunStrategyPriceModify:
      return &m_priceModify;
    case kRunStrategyRatioModify:
      return &m_ratioModify;
    case kRunStrategyAnswerRequests:
      return &m_respRatioModify;
    default:
      return nullptr;
  }
}

void CContinueProcess::TellRiskOfRefusals() {
  CStrategyBase* strategy = ActiveStrategy();
  if (strategy != nullptr && strategy->risk() != nullptr) {
    strategy->risk()->ObserveRefusedInRow(refused_in_row());
  }
}

bool CContinueProcess::StoppedByRisk() {
  CStrategyBase* strategy = ActiveStrategy();
  // Without a strategy or without risk rules the scheme counts as not stopped, and cancels then
  // depend on the timer alone.
  return strategy != nullptr && strategy->risk() != nullptr && strategy->risk()->stopped();
}

int CContinueProcess::JudgeDoRevoke() {
  const bool stopped = StoppedByRisk();
  // A stopped scheme skips the timer test altogether, so its cancels do not wait for the interval.
  if (!stopped && !JudgeRevokeTimeOut()) return kResultOk;
  // A stopped scheme's time-out statements select every live order.
  const int revokeInterval = m_baseParam->iRevokeInterval;
  // The time-out statements read the interval from the shared parameters, so it is lowered only
  // for this pass. With an interval of 30, a stopped pass selects with 0 and line-up for later
  // passes is 30 again after the restore below.
  if (stopped) m_baseParam->iRevokeInterval = 0;
  const std::string& market = m_baseParam->szMarketNo;
  int result = kResultOk;
  if (market == kMarketNoShanghai) {
    result = DoRevoke();
  } else if (market == kMarketNoShenzhen) {
    result = DoSzRevoke();
  } else if (market == kMarketNoFutures) {
    result = DoSiRevoke();
  }
  // Must be reached on each path after the change above, which is why the market branches store
  // their result instead of returning it.
  m_baseParam->iRevokeInterval = revokeInterval;
  if (!stopped) AdvanceRevokeTimer();
  return result;
}

const EntrustSequenceMap& CContinueProcess::QuoteRequestIndex() {
  return m_respRatioModify.si_seq_entrust();
}

void CContinueProcess::UpdateReplyFlag() { UpdateReplyFlag(QuoteRequestIndex()); }

void CContinueProcess::UpdateReplyFlag(const EntrustSequenceMap& index) {
  const int minimum = m_baseParam->iRespMinAmount;
  std::vector<std::string> codes;
  for (int key : m_listReplyKey) {
    const auto found = index.find(key);
    // A null record is treated like a missing key, since the entry is dereferenced just below.
    if (found == index.end() || found->second == nullptr) {
      LOG_WARN << kTextReplyKeyUnknown << key;
      continue;
    }
    const EntrustInfo& entry = *found->second;
    // Both sides must reach the minimum, and equality is enough: with a minimum of 10, amounts 12
    // and 10 mark the request, 12 and 9 do not.
    if (entry.iBuyAmount >= minimum && entry.iSaleAmount >= minimum) {
      codes.push_back(entry.vc_report_code);
    }
  }
  // Emptied before the database is used, so keys are not carried into the next order step even if
  // the update fails.
  m_listReplyKey.clear();
  std::string sql;
  if (!CSQLDefine::SQL_UpdateReplyFlag(codes, &sql)) return;  // no code
  LOG_DEBUG_AT(kLineReplyFlagSql) << kTextReplyFlagSql << sql;
  std::string error;
  if (GetQrySQL()->Execute(sql, &error) != kResultOk) {
    LogRecord(__FILE__, kLineReplyFlagFailed, LogLevel::kError).stream()
        << kTextReplyFlagFailed << error;
  }
}
