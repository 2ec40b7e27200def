/*
 * Runs a scheme on the single gather strategy, whose parameters also decide how often orders go
 * out. InitStrategy must come before the order step, because it reads the EntrustModel tested
 * there. The m_bEntrusted flag then links one order step to the next.
 */
#include "process/GatherProcess.h"

#include <string>

#include "common/ResultCodes.h"
#include "strategy/StrategyCodes.h"

CGatherProcess::CGatherProcess()
    : m_bEntrusted(false), m_pGatherParam(new GatherParam()) {}

int CGatherProcess::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) {
  return m_gatherStrategy.GetSzCombiEntrustInParam(requests);
}

int CGatherProcess::GetSiCombiEntrustInParam(hostapi::IMessage* request) {
  return m_gatherStrategy.GetSiCombiEntrustInParam(request);
}

int CGatherProcess::GetEntrustInParam(hostapi::IMessage* request) {
  return m_gatherStrategy.GetEntrustInParam(request);
}

int CGatherProcess::InitStrategy() {
  ReadGatherParam(m_baseParam->szGatherParam, m_pGatherParam.get());
  m_gatherStrategy.Init(m_baseParam->szGatherParam, m_baseParam, m_pService, m_iHostHandle);
  // The strategy gets a plain pointer; this process keeps ownership.
  m_gatherStrategy.SetGatherParam(m_pGatherParam.get());
  return kResultOk;
}

int CGatherProcess::JudgeDoEntrust() {
  const int model = m_pGatherParam->EntrustModel;
  // The once model stops after the first batch, the interval model goes on, and any other value
  // sends nothing yet returns kResultOk.
  if (model == kEntrustModelOnce) {
    if (m_bEntrusted) return kResultOk;
  } else if (model != kEntrustModelEveryInterval) {
    return kResultOk;
  }
  if (!JudgeEntrustTimeOut()) return kResultOk;

  const std::string& market = m_baseParam->szMarketNo;
  int result;
  if (market == kMarketNoShanghai) {
    result = DoEntrust();
  } else if (market == kMarketNoShenzhen) {
    result = DoSzCombiEntrust();
  } else if (market == kMarketNoFutures) {
    result = DoSiCombiEntrust();
  } else {
    return kResultFailed;
  }
  // Set even when the batch failed, so the once model does not try again.
  m_bEntrusted = true;
  return result;
}

int CGatherProcess::JudgeDoRevoke() {
  if (!JudgeRevokeTimeOut()) return kResultOk;
  const std::string& market = m_baseParam->szMarketNo;
  if (market == kMarketNoShanghai) {
    // The cancel's own result is dropped here.
    DoRevoke();
  } else if (market == kMarketNoShenzhen) {
    DoSzRevoke();
  } else if (market == kMarketNoFutures) {
    DoSiRevoke();
  } else {
    return kResultFailed;
  }
  return kResultOk;
}
