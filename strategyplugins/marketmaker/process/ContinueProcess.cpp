#include "process/ContinueProcess.h"

#include <string>
#include <vector>

#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "process/OperationNotBuilt.h"
#include "process/ProcessTexts.h"
#include "process/RunStrategies.h"
#include "sql/SQLDefine.h"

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

const EntrustSequenceMap& CContinueProcess::QuoteRequestIndex() const {
  static const EntrustSequenceMap* const kNone = new EntrustSequenceMap();
  return *kNone;
}

void CContinueProcess::UpdateReplyFlag() { UpdateReplyFlag(QuoteRequestIndex()); }

void CContinueProcess::UpdateReplyFlag(const EntrustSequenceMap& index) {
  const int minimum = m_baseParam->iRespMinAmount;
  std::vector<std::string> codes;
  for (int key : m_listReplyKey) {
    const auto found = index.find(key);
    if (found == index.end() || found->second == nullptr) {
      LOG_WARN << kTextReplyKeyUnknown << key;
      continue;
    }
    const EntrustInfo& entry = *found->second;
    if (entry.iBuyAmount >= minimum && entry.iSaleAmount >= minimum) {
      codes.push_back(entry.vc_report_code);
    }
  }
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
