// The order request builders of CStrategyBase: refresh the market
// information, let the strategy build and price its entrust lists, then
// pack the valid candidates of the exchange into host message objects
// (layouts in EntrustPackets.h).
#include <list>
#include <string>

#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "strategy/EntrustPackets.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"

namespace {

// DEBUG records of the builders' steps.
const char kTraceShInfo[] = "GetEntrustInParam 获取上交所信息";
const char kTraceShEntrust[] = "GetEntrustInParam 获取上交所委托信息";
const char kTraceShPack[] = "GetEntrustInParam 上交所委托打包";
const char kTraceSzInfo[] = "深交所委托获取信息";
const char kTraceSzEntrust[] = "获取深交所委托信息";
const char kTraceSzPacked[] = "深交所委托包打包完成";
const char kTraceSiInfo[] = "GetSiCombiEntrustInParam 获取中金所信息";
const char kTraceSiEntrust[] = "GetSiCombiEntrustInParam 获取中金所委托信息";
const char kTraceSiPack[] = "GetSiCombiEntrustInParam 中金所委托打包";

// ERROR records of an empty entrust list, WARN record of a list without a
// valid candidate.
const char kShanghaiListEmpty[] = "当前上交所所需委托的数量为0";
const char kShenzhenListEmpty[] = "当前深交所所需委托的数量为0";
const char kFuturesListEmpty[] = "当前中金所所需委托的数量为0";
const char kNoValidEntrust[] = "当前可委托数量为0";

// ERROR record, after the operation's name, of a request that could not be
// packed because the host gave no message object to pack it into.
const char kNoMessageObject[] = "：主机未提供服务接口或消息对象，委托未打包";

// Tells the operator that the candidate's quotes or amounts make no order.
void ReportInvalidEntrust(int hostHandle, const BaseParam& param, const EntrustInfo& entrust) {
  WriteLogEx(hostHandle, hostapi::kEventWarning, kTitleEntrustInfo,
             PriceMismatchText(entrust.vc_report_code), param.szSchemaId);
}

}  // namespace

int CStrategyBase::GetEntrustInParam(hostapi::IMessage* request) {
  LOG_DEBUG << kTraceShInfo;
  const int infoResult = GetInfo();
  if (infoResult != kResultOk) return infoResult;
  LOG_DEBUG << kTraceShEntrust;
  const int listResult = PrepareEntrustList();
  if (listResult != kResultOk) return listResult;
  LOG_DEBUG << kTraceShPack;
  return PackShEntrust(request);
}

int CStrategyBase::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) {
  LOG_DEBUG << kTraceSzInfo;
  const int infoResult = GetInfo();
  if (infoResult != kResultOk) return infoResult;
  LOG_DEBUG << kTraceSzEntrust;
  const int listResult = PrepareEntrustList();
  if (listResult != kResultOk) return listResult;
  return PackSzEntrust(requests);
}

int CStrategyBase::GetSiCombiEntrustInParam(hostapi::IMessage* request) {
  LOG_DEBUG << kTraceSiInfo;
  const int infoResult = GetInfo();
  if (infoResult != kResultOk) return infoResult;
  LOG_DEBUG << kTraceSiEntrust;
  const int listResult = PrepareEntrustList();
  if (listResult != kResultOk) return listResult;
  LOG_DEBUG << kTraceSiPack;
  return PackSiEntrust(request);
}

int CStrategyBase::PackShEntrust(hostapi::IMessage* request) {
  if (m_mapShEntrust.empty()) {
    LOG_ERROR << kShanghaiListEmpty;
    return kResultNothingToDo;
  }
  if (request == nullptr) {
    LOG_ERROR << __func__ << kNoMessageObject;
    return kResultFailed;
  }
  // The count is of every candidate, packed or not.
  entrustpacket::BeginShanghai(request, static_cast<int>(m_mapShEntrust.size()));
  int packed = 0;
  for (const auto& entry : m_mapShEntrust) {
    const EntrustInfo& entrust = entry.second;
    if (!entrust.IsEntrustValid()) {
      ReportInvalidEntrust(m_iHostHandle, *m_baseParam, entrust);
      continue;
    }
    entrustpacket::PutShanghaiRows(request, *m_baseParam, entrust);
    ++packed;
  }
  request->FinishRequest();
  if (packed == 0) {
    LOG_WARN << kNoValidEntrust;
    return kResultNothingToDo;
  }
  return kResultOk;
}

int CStrategyBase::PackSzEntrust(std::list<hostapi::IMessage*>* requests) {
  if (m_mapSzEntrust.empty()) {
    LOG_ERROR << kShenzhenListEmpty;
    return kResultNothingToDo;
  }
  if (requests == nullptr) {
    LOG_ERROR << __func__ << kNoMessageObject;
    return kResultFailed;
  }
  for (const auto& entry : m_mapSzEntrust) {
    const EntrustInfo& entrust = entry.second;
    if (!entrust.IsEntrustValid()) continue;
    hostapi::IMessage* request =
        m_pService != nullptr ? m_pService->NewMessage(hostapi::kPluginMessageKind) : nullptr;
    if (request == nullptr) {
      // The objects already in the list are the caller's to release.
      LOG_ERROR << __func__ << kNoMessageObject;
      return kResultFailed;
    }
    entrustpacket::PackShenzhen(request, *m_baseParam, entrust);
    requests->push_back(request);
  }
  LOG_DEBUG << kTraceSzPacked;
  return kResultOk;
}

int CStrategyBase::PackSiEntrust(hostapi::IMessage* request) {
  // The reply echoes a packed order's row number as its quote-request key;
  // only this packing knows which candidate went into which row.
  const bool numbered = m_baseParam->iRunStrategy == kRunStrategyAnswerRequests;
  if (numbered) m_mapSiSeqEntrust.clear();
  if (m_mapSiEntrust.empty()) {
    LOG_ERROR << kFuturesListEmpty;
    return kResultNothingToDo;
  }
  if (request == nullptr) {
    LOG_ERROR << __func__ << kNoMessageObject;
    return kResultFailed;
  }
  entrustpacket::BeginFutures(request, *m_baseParam, static_cast<int>(m_mapSiEntrust.size()));
  int packed = 0;
  for (auto& entry : m_mapSiEntrust) {
    EntrustInfo& entrust = entry.second;
    if (!entrust.IsEntrustValid()) {
      ReportInvalidEntrust(m_iHostHandle, *m_baseParam, entrust);
      continue;
    }
    entrustpacket::PutFuturesRow(request, *m_baseParam, entrust);
    ++packed;
    if (numbered) m_mapSiSeqEntrust[packed] = &entrust;
  }
  request->FinishRequest();
  if (packed == 0) {
    LOG_WARN << kNoValidEntrust;
    return kResultNothingToDo;
  }
  return kResultOk;
}
