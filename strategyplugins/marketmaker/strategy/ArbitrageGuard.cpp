// The arbitrage guards of CStrategyBase: calls paired with puts of the same
// month type and strike, put quotes moved off put-call parity and off box
// spreads, then the whole list revalidated.
#include <cstdio>
#include <string>

#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "strategy/DbUnderlyingPriceSource.h"
#include "strategy/PriceCompare.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"

namespace {

const char kTraceListSize[] = "mapEntrustList.size() = ";
const char kTraceCall[] = "call = ";
const char kTracePut[] = "put = ";
const char kTraceParityBefore[] = " 平价套利之前 Bc=";
const char kTraceParityAfter[] = " 平价套利之后 Bc=";
const char kTraceBoxBefore[] = "箱式套利之前 Bc1=";
const char kTraceBoxAfter[] = "箱式套利之后 Bc1=";
const char kTraceNoUnderlyingPrice[] = " 平价套利跳过，标的价格不可用 call=";
const char kTracePrice[] = " S=";

// At least this many pairs make a box.
constexpr size_t kBoxMinimumPairs = 2;

// `value` in the default six-significant-digit form ("%g").
std::string SixDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Writes the parity trace `head` with the six values of one pair.
void TraceParity(const char* head, const EntrustInfo& call, const EntrustInfo& put, double k,
                 double s) {
  LOG_DEBUG << head << SixDigits(call.dBuyPrice) << "Sc=" << SixDigits(call.dSalePrice)
            << "Bp=" << SixDigits(put.dBuyPrice) << "Sp=" << SixDigits(put.dSalePrice)
            << "K=" << SixDigits(k) << "S=" << SixDigits(s);
}

// Writes the box trace `head` with the eight quotes of two pairs ("%.12g").
void TraceBox(const char* head, const EntrustInfo& call1, const EntrustInfo& put1,
              const EntrustInfo& call2, const EntrustInfo& put2) {
  LOG_DEBUG << head << call1.dBuyPrice << "Sc1=" << call1.dSalePrice << "Bp1=" << put1.dBuyPrice
            << "Sp1=" << put1.dSalePrice << "Bc2=" << call2.dBuyPrice
            << "Sc2=" << call2.dSalePrice << "Bp2=" << put2.dBuyPrice
            << "Sp2=" << put2.dSalePrice;
}

// The records of one pair in `list`; false when either is missing.
bool FindPair(EntrustInfoMap& list, const std::string& callCode, const std::string& putCode,
              EntrustInfo** call, EntrustInfo** put) {
  const auto callIt = list.find(callCode);
  const auto putIt = list.find(putCode);
  if (callIt == list.end() || putIt == list.end()) return false;
  *call = &callIt->second;
  *put = &putIt->second;
  return true;
}

}  // namespace

EntrustInfoMap& CStrategyBase::WorkingList() {
  return m_baseParam->szMarketNo == kMarketNoShenzhen ? m_mapSzEntrust : m_mapShEntrust;
}

void CStrategyBase::ReportUnderlyingPriceFailed() {
  WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleQueryError, kTextUnderlyingQueryFailed,
             m_baseParam->szSchemaId);
}

void CStrategyBase::RevalidateList(EntrustInfoMap& list) {
  for (auto& entry : list) {
    ValidatePrice(entry.second.dSalePrice, entry.second.dBuyPrice, entry.first);
  }
}

int CStrategyBase::MatchCallToPutList() {
  EntrustInfoMap empty;
  const EntrustInfoMap& list = m_baseParam->szMarketNo == kMarketNoShanghai   ? m_mapShEntrust
                               : m_baseParam->szMarketNo == kMarketNoShenzhen ? m_mapSzEntrust
                                                                              : empty;
  LOG_DEBUG << kTraceListSize << static_cast<unsigned long>(list.size());
  m_mapCallPut.clear();
  for (const auto& call : list) {
    if (call.second.c_warrant_type == kWarrantTypePut) continue;
    for (const auto& put : list) {
      if (put.second.c_warrant_type == kWarrantTypeCall) continue;
      if (call.second.c_month_type == put.second.c_month_type &&
          PriceEqual(call.second.en_exercise_price, put.second.en_exercise_price)) {
        m_mapCallPut[call.first] = put.first;
      }
    }
  }
  for (const auto& pair : m_mapCallPut) {
    LOG_DEBUG << kTraceCall << pair.first << kTracePut << pair.second;
  }
  return kResultOk;
}

void CStrategyBase::GuardArbitrage() {
  EntrustInfoMap& list = WorkingList();
  PreventParityArbitrage(list);
  if (m_mapCallPut.size() >= kBoxMinimumPairs) PreventBoxtypeArbitrage(list);
}

void CStrategyBase::PreventParityArbitrage(EntrustInfoMap& list) {
  for (const auto& pair : m_mapCallPut) {
    EntrustInfo* call = nullptr;
    EntrustInfo* put = nullptr;
    if (!FindPair(list, pair.first, pair.second, &call, &put)) continue;
    const double k = call->en_exercise_price;
    double s = 0.0;
    if (m_pUnderlyingSource == nullptr ||
        m_pUnderlyingSource->GetUnderlyingPrice(pair.first, &s) != kResultOk) {
      ReportUnderlyingPriceFailed();
      continue;
    }
    // Without the underlying's price the parity bound is unknown: the
    // pair keeps the quotes it has.
    if (PriceLessOrEqual(s, 0.0)) {
      LOG_DEBUG << kTraceNoUnderlyingPrice << pair.first << kTracePrice << SixDigits(s);
      continue;
    }
    TraceParity(kTraceParityBefore, *call, *put, k, s);
    if (s + put->dSalePrice < call->dBuyPrice + k) put->dSalePrice = call->dBuyPrice + k - s;
    if (s + put->dBuyPrice > call->dSalePrice + k) put->dBuyPrice = call->dSalePrice + k - s;
    TraceParity(kTraceParityAfter, *call, *put, k, s);
  }
  RevalidateList(list);
}

void CStrategyBase::PreventBoxtypeArbitrage(EntrustInfoMap& list) {
  for (const auto& outer : m_mapCallPut) {
    EntrustInfo* call1 = nullptr;
    EntrustInfo* put1 = nullptr;
    if (!FindPair(list, outer.first, outer.second, &call1, &put1)) continue;
    const double k1 = call1->en_exercise_price;
    for (const auto& inner : m_mapCallPut) {
      if (inner.first == outer.first) continue;
      EntrustInfo* call2 = nullptr;
      EntrustInfo* put2 = nullptr;
      if (!FindPair(list, inner.first, inner.second, &call2, &put2)) continue;
      const double k2 = call2->en_exercise_price;
      TraceBox(kTraceBoxBefore, *call1, *put1, *call2, *put2);
      if (put1->dSalePrice - put2->dBuyPrice < call1->dBuyPrice - call2->dSalePrice + k1 - k2) {
        put2->dBuyPrice = call2->dSalePrice + put1->dSalePrice - call1->dBuyPrice + k2 - k1;
      }
      if (put1->dBuyPrice - put2->dSalePrice > call1->dSalePrice - call2->dBuyPrice + k1 - k2) {
        put2->dSalePrice = call2->dBuyPrice + put1->dBuyPrice - call1->dSalePrice + k2 - k1;
      }
      TraceBox(kTraceBoxAfter, *call1, *put1, *call2, *put2);
    }
  }
  RevalidateList(list);
}

double CStrategyBase::GetTargetPrice(const std::string& code) {
  double price = 0.0;
  if (CDbUnderlyingPriceSource::QueryLastPrice(&m_iQueryHandle, code, &price) != kResultOk) {
    ReportUnderlyingPriceFailed();
    return -1.0;
  }
  return price;
}
