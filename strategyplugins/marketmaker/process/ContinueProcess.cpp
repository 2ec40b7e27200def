#include "process/ContinueProcess.h"

#include <string>

#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "process/OperationNotBuilt.h"
#include "process/RunStrategies.h"

namespace {

// The ERROR record of a request operation asked for a run strategy it does
// not serve.
int ReportStrategyMismatch(int line, int runStrategy) {
  LogRecord(__FILE__, line, LogLevel::kError).stream() << kTextStrategyMismatch << runStrategy;
  return kResultFailed;
}

}  // namespace

CContinueProcess::CContinueProcess() : m_bFirstStep(true) {}

int CContinueProcess::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* /*requests*/) {
  const int runStrategy = m_baseParam->iRunStrategy;
  if (runStrategy != kRunStrategyPriceModify && runStrategy != kRunStrategyRatioModify) {
    return ReportStrategyMismatch(kLineShenzhenStrategyMismatch, runStrategy);
  }
  return ReportStrategyNotBuilt(__FILE__, __LINE__,
                                "CContinueProcess::GetSzCombiEntrustInParam", runStrategy);
}

int CContinueProcess::GetSiCombiEntrustInParam(hostapi::IMessage* /*request*/) {
  const int runStrategy = m_baseParam->iRunStrategy;
  if (runStrategy != kRunStrategyPriceModify && runStrategy != kRunStrategyRatioModify &&
      runStrategy != kRunStrategyRespRatioModify) {
    return ReportStrategyMismatch(kLineFuturesStrategyMismatch, runStrategy);
  }
  return ReportStrategyNotBuilt(__FILE__, __LINE__,
                                "CContinueProcess::GetSiCombiEntrustInParam", runStrategy);
}

int CContinueProcess::GetEntrustInParam(hostapi::IMessage* /*request*/) {
  const int runStrategy = m_baseParam->iRunStrategy;
  if (runStrategy != kRunStrategyPriceModify && runStrategy != kRunStrategyRatioModify) {
    return ReportStrategyMismatch(kLineShanghaiStrategyMismatch, runStrategy);
  }
  return ReportStrategyNotBuilt(__FILE__, __LINE__, "CContinueProcess::GetEntrustInParam",
                                runStrategy);
}

int CContinueProcess::InitStrategy() { return kResultOk; }

int CContinueProcess::JudgeDoEntrust() {
  if (!JudgeEntrustTimeOut()) return kResultOk;
  if (!m_bFirstStep) {
    WriteLogEx(m_iHostHandle, hostapi::kEventSuccess, kTitleEntrustIssue,
               kTextEntrustIntervalPassed, m_baseParam->szSchemaId);
  }
  m_bFirstStep = false;

  const std::string& market = m_baseParam->szMarketNo;
  int result = kResultOk;
  if (market == kMarketShanghai) {
    result = DoEntrust();
    LOG_DEBUG_AT(kLineShanghaiEntrustDone) << kTextShanghaiEntrustDone << result;
  } else if (market == kMarketShenzhen) {
    result = DoSzCombiEntrust();
    LOG_DEBUG_AT(kLineShenzhenEntrustDone) << kTextShenzhenEntrustDone << result;
  } else if (market == kMarketFutures) {
    result = DoSiCombiEntrust();
    if (m_baseParam->iRunStrategy == kRunStrategyRespRatioModify) UpdateReplyFlag();
    LOG_DEBUG_AT(kLineFuturesEntrustDone) << kTextFuturesEntrustDone << result;
  } else {
    LOG_DEBUG_AT(kLineUnknownMarket) << kTextUnknownMarket << market;
    return kResultFailed;
  }
  StampLastEntrustTime();
  return result;
}

int CContinueProcess::JudgeDoRevoke() {
  if (!JudgeRevokeTimeOut()) return kResultOk;
  const std::string& market = m_baseParam->szMarketNo;
  int result = kResultOk;
  if (market == kMarketShanghai) {
    result = DoRevoke();
  } else if (market == kMarketShenzhen) {
    result = DoSzRevoke();
  } else if (market == kMarketFutures) {
    result = DoSiRevoke();
  }
  AdvanceRevokeTimer();
  return result;
}

void CContinueProcess::UpdateReplyFlag() {
  if (m_listReplyKey.empty()) return;
  LOG_ERROR << kTextReplyKeysDropped << static_cast<int>(m_listReplyKey.size());
  m_listReplyKey.clear();
}
