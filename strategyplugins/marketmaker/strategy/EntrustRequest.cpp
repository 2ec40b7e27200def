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
#include "strategy/EntrustRoute.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"
#include "risk/RiskControl.h"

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

void BeginShanghai(hostapi::IMessage* request, const BaseParam&, int entrustCount) {
  entrustpacket::BeginShanghai(request, entrustCount);
}


}  // namespace

const EntrustRoute* CStrategyBase::RouteOfMarket(const std::string& market) {
  static const EntrustRoute kRoutes[] = {
      {/*marketNo=*/kMarketNoShanghai,
       /*list=*/&CStrategyBase::m_mapShEntrust,
       /*guardList=*/&CStrategyBase::m_mapShEntrust,
       /*matchesPairs=*/true,
       /*begin=*/BeginShanghai,
       /*putRows=*/entrustpacket::PutShanghaiRows,
       /*numbersRows=*/false,
       /*infoTrace=*/kTraceShInfo,
       /*entrustTrace=*/kTraceShEntrust,
       /*packTrace=*/kTraceShPack,
       /*packOperation=*/"PackShEntrust",
       /*listEmptyText=*/kShanghaiListEmpty},
      {/*marketNo=*/kMarketNoShenzhen,
       /*list=*/&CStrategyBase::m_mapSzEntrust,
       /*guardList=*/&CStrategyBase::m_mapSzEntrust,
       /*matchesPairs=*/true,
       /*begin=*/nullptr,
       /*putRows=*/nullptr,
       /*numbersRows=*/false,
       /*infoTrace=*/kTraceSzInfo,
       /*entrustTrace=*/kTraceSzEntrust,
       /*packTrace=*/nullptr,
       /*packOperation=*/"PackSzEntrust",
       /*listEmptyText=*/kShenzhenListEmpty},
      {/*marketNo=*/kMarketNoFutures,
       /*list=*/&CStrategyBase::m_mapSiEntrust,
       /*guardList=*/&CStrategyBase::m_mapShEntrust,
       /*matchesPairs=*/false,
       /*begin=*/entrustpacket::BeginFutures,
       /*putRows=*/entrustpacket::PutFuturesRow,
       /*numbersRows=*/true,
       /*infoTrace=*/kTraceSiInfo,
       /*entrustTrace=*/kTraceSiEntrust,
       /*packTrace=*/kTraceSiPack,
       /*packOperation=*/"PackSiEntrust",
       /*listEmptyText=*/kFuturesListEmpty},
  };
  for (const EntrustRoute& route : kRoutes) {
    if (market == route.marketNo) return &route;
  }
  return nullptr;
}

EntrustInfoMap* CStrategyBase::EntrustListOfMarket(const std::string& market) {
  const EntrustRoute* route = RouteOfMarket(market);
  return route != nullptr ? &(this->*route->list) : nullptr;
}

EntrustInfoMap& CStrategyBase::GuardListOfMarket(const std::string& market) {
  const EntrustRoute* route = RouteOfMarket(market);
  return route != nullptr ? this->*route->guardList : m_mapShEntrust;
}

bool CStrategyBase::MatchesPairs(const std::string& market) {
  const EntrustRoute* route = RouteOfMarket(market);
  return route != nullptr && route->matchesPairs;
}

int CStrategyBase::GetEntrustInParam(hostapi::IMessage* request) {
  return BuildOrderRequest(*RouteOfMarket(kMarketNoShanghai), __PRETTY_FUNCTION__, request);
}

int CStrategyBase::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) {
  const int prepared = PrepareEntrust(*RouteOfMarket(kMarketNoShenzhen), __PRETTY_FUNCTION__);
  if (prepared != kResultOk) return prepared;
  return PackSzEntrust(requests);
}

int CStrategyBase::GetSiCombiEntrustInParam(hostapi::IMessage* request) {
  return BuildOrderRequest(*RouteOfMarket(kMarketNoFutures), __PRETTY_FUNCTION__, request);
}

int CStrategyBase::PrepareEntrust(const EntrustRoute& route, const char* function) {
  LOG_DEBUG_FOR(function) << route.infoTrace;
  const int infoResult = GetInfo();
  if (infoResult != kResultOk) {
    ObserveFailedInfoForRisk();
    return infoResult;
  }
  LOG_DEBUG_FOR(function) << route.entrustTrace;
  const int listResult = PrepareEntrustList();
  if (listResult != kResultOk) return listResult;
  return AdmitForRisk(this->*route.list, route.marketNo) ? kResultOk : kResultNothingToDo;
}

int CStrategyBase::BuildOrderRequest(const EntrustRoute& route, const char* function,
                                     hostapi::IMessage* request) {
  const int prepared = PrepareEntrust(route, function);
  if (prepared != kResultOk) return prepared;
  LOG_DEBUG_FOR(function) << route.packTrace;
  return PackEntrust(route, request);
}

int CStrategyBase::PackShEntrust(hostapi::IMessage* request) {
  return PackEntrust(*RouteOfMarket(kMarketNoShanghai), request);
}

int CStrategyBase::PackSiEntrust(hostapi::IMessage* request) {
  return PackEntrust(*RouteOfMarket(kMarketNoFutures), request);
}

int CStrategyBase::PackEntrust(const EntrustRoute& route, hostapi::IMessage* request) {
  // The reply echoes a packed order's row number as its quote-request key;
  // only this packing knows which candidate went into which row.
  const bool numbered =
      route.numbersRows && m_baseParam->iRunStrategy == kRunStrategyAnswerRequests;
  if (numbered) m_mapSiSeqEntrust.clear();
  EntrustInfoMap& list = this->*route.list;
  if (list.empty()) {
    LOG_ERROR << route.listEmptyText;
    return kResultNothingToDo;
  }
  if (request == nullptr) {
    LOG_ERROR << route.packOperation << kNoMessageObject;
    return kResultFailed;
  }
  // The count is of every candidate, packed or not.
  route.begin(request, *m_baseParam, static_cast<int>(list.size()));
  int packed = 0;
  for (auto& entry : list) {
    EntrustInfo& entrust = entry.second;
    const bool oneSided = m_pRisk != nullptr && m_pRisk->IsOneSided(entry.first);
    if (!entrust.IsEntrustValid() && !oneSided) {
      ReportInvalidEntrust(m_iHostHandle, *m_baseParam, entrust);
      continue;
    }
    route.putRows(request, *m_baseParam, entrust);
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
