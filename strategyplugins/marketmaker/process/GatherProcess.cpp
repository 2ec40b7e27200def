#include "process/GatherProcess.h"

#include <string>

#include "common/ResultCodes.h"
#include "params/ParamTextReader.h"
#include "process/OperationNotBuilt.h"

namespace {

// Percent in the parameter text, a fraction in the record.
constexpr double kPercent = 100.0;

}  // namespace

CGatherProcess::CGatherProcess()
    : m_bEntrusted(false), m_pGatherParam(new GatherParam()) {}

int CGatherProcess::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* /*requests*/) {
  return ReportStrategyNotBuilt(__FILE__, __LINE__,
                                "CGatherProcess::GetSzCombiEntrustInParam",
                                m_baseParam->iRunStrategy);
}

int CGatherProcess::GetSiCombiEntrustInParam(hostapi::IMessage* /*request*/) {
  return ReportStrategyNotBuilt(__FILE__, __LINE__,
                                "CGatherProcess::GetSiCombiEntrustInParam",
                                m_baseParam->iRunStrategy);
}

int CGatherProcess::GetEntrustInParam(hostapi::IMessage* /*request*/) {
  return ReportStrategyNotBuilt(__FILE__, __LINE__, "CGatherProcess::GetEntrustInParam",
                                m_baseParam->iRunStrategy);
}

int CGatherProcess::InitStrategy() {
  ParamTextReader reader(m_baseParam->szGatherParam.c_str());
  GatherParam& param = *m_pGatherParam;
  reader.GetInt(&param.RefrencePrice, kGatherTagRefrencePrice);
  reader.GetInt(&param.EntrustModel, kGatherTagEntrustModel);
  reader.GetDouble(&param.BuyRatio, kGatherTagBuyRatio);
  reader.GetInt(&param.BuyAmount, kGatherTagBuyAmount);
  reader.GetInt(&param.BuyDir, kGatherTagBuyDir);
  reader.GetDouble(&param.SaleRatio, kGatherTagSaleRatio);
  reader.GetInt(&param.SaleAmount, kGatherTagSaleAmount);
  reader.GetInt(&param.SaleDir, kGatherTagSaleDir);
  param.BuyRatio /= kPercent;
  param.SaleRatio /= kPercent;
  return kResultOk;
}

int CGatherProcess::JudgeDoEntrust() {
  const int model = m_pGatherParam->EntrustModel;
  if (model == kEntrustModelOnce) {
    if (m_bEntrusted) return kResultOk;
  } else if (model != kEntrustModelEveryInterval) {
    return kResultOk;
  }
  if (!JudgeEntrustTimeOut()) return kResultOk;

  const std::string& market = m_baseParam->szMarketNo;
  int result;
  if (market == kMarketShanghai) {
    result = DoEntrust();
  } else if (market == kMarketShenzhen) {
    result = DoSzCombiEntrust();
  } else if (market == kMarketFutures) {
    result = DoSiCombiEntrust();
  } else {
    return kResultFailed;
  }
  m_bEntrusted = true;
  return result;
}

int CGatherProcess::JudgeDoRevoke() {
  if (!JudgeRevokeTimeOut()) return kResultOk;
  const std::string& market = m_baseParam->szMarketNo;
  if (market == kMarketShanghai) {
    DoRevoke();
  } else if (market == kMarketShenzhen) {
    DoSzRevoke();
  } else if (market == kMarketFutures) {
    DoSiRevoke();
  } else {
    return kResultFailed;
  }
  return kResultOk;
}
