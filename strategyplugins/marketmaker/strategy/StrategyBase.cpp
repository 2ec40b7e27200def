/*
 * Holds the state the quoting strategies share, refreshes it, looks prices up in it and fills the
 * order candidates from it. Init has to come first, since it links the base parameters and the two
 * price sources. GetInfo reloads the records; RefreshPrices and RefreshDirections walk the entrust
 * lists and call the strategy's CalcQuotePrice and GetEntrustDirection for each candidate. Those
 * can look back into the loaded maps through GetPrice, GetRefPrice and CanClose. The risk hooks
 * change and refuse nothing while m_pRisk is null.
 */
#include "strategy/StrategyBase.h"

#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "log/Logging.h"
#include "strategy/DbUnderlyingPriceSource.h"
#include "strategy/MarketDataQuoteSource.h"
#include "strategy/PriceCompare.h"
#include "strategy/StrategyCodes.h"
#include "risk/RiskControl.h"
#include "risk/RiskSettings.h"

namespace {

// DEBUG records of GetInfo's steps.
const char kTracePosition[] = "CStrategyBase 获取期权持仓信息";
const char kTraceMarketData[] = "CStrategyBase 获取期权行情";
const char kTraceTheoryPrice[] = "CStrategyBase 获取期权理论价";

}  // namespace

// A candidate needs both sides: a single price or amount at 0 or below rejects the whole pair. The
// -1 that GetPrice gives for a missing quote would fail here too.
bool EntrustInfo::IsEntrustValid() const {
  return PriceGreater(dSalePrice, 0.0) && PriceGreater(dBuyPrice, 0.0) && iBuyAmount > 0 &&
         iSaleAmount > 0;
}

CStrategyBase::CStrategyBase()
    : m_pService(nullptr),
      m_iHostHandle(0),
      m_baseParam(nullptr),
      m_iQueryHandle(0),
      m_pMarketData(nullptr),
      m_pRisk(nullptr),
      m_pQuoteSource(nullptr),
      m_pDbUnderlying(nullptr),
      m_pUnderlyingSource(nullptr) {}

// Only the strategy's own sources are deleted; one handed in through SetQuoteSource or
// SetUnderlyingPriceSource stays its caller's to free.
CStrategyBase::~CStrategyBase() {
  delete m_pMarketData;
  delete m_pDbUnderlying;
  delete m_pRisk;
  ClearEntrustLists();
  m_mapOptionInfo.clear();
  m_mapTheoryPrice.clear();
  m_mapPosition.clear();
}

void CStrategyBase::Init(const std::string& paramText, BaseParam* baseParam,
                         hostapi::IServiceInterface* service, int hostHandle) {
  m_szParamText = paramText;
  m_baseParam = baseParam;
  m_pService = service;
  m_iHostHandle = hostHandle;
  m_iQueryHandle = hostHandle;
  // A repeated call would keep both source objects, but the assignments below drop any replacement
  // made through the setters, so those must come after Init.
  if (m_pMarketData == nullptr) m_pMarketData = new CMarketDataQuoteSource();
  if (m_pDbUnderlying == nullptr) m_pDbUnderlying = new CDbUnderlyingPriceSource(&m_iQueryHandle);
  m_pQuoteSource = m_pMarketData;
  m_pUnderlyingSource = m_pDbUnderlying;
  delete m_pRisk;
  m_pRisk = nullptr;
  const risk::RiskSettingsRead risk = risk::ReadRiskSettings(paramText);
  if (risk.present) m_pRisk = new CRiskControl(risk, this, baseParam, hostHandle, &m_iQueryHandle);
}

void CStrategyBase::SkewForRisk(EntrustInfo& entrust) {
  if (m_pRisk != nullptr) m_pRisk->SkewQuotes(&entrust);
}

void CStrategyBase::ObserveFailedInfoForRisk() {
  if (m_pRisk != nullptr) m_pRisk->ObserveFailedCycle(m_marketDataWatch.failing());
}

bool CStrategyBase::AdmitForRisk(EntrustInfoMap& list, const std::string& marketNo) {
  return m_pRisk == nullptr ||
         m_pRisk->Admit(&list, marketNo, m_pQuoteSource, m_marketDataWatch.failing());
}

void CStrategyBase::SetQuoteSource(IQuoteSource* source) {
  m_pQuoteSource = source != nullptr ? source : m_pMarketData;
}

void CStrategyBase::SetUnderlyingPriceSource(IUnderlyingPriceSource* source) {
  m_pUnderlyingSource = source != nullptr ? source : m_pDbUnderlying;
}

// The pointer leads into m_mapOptionInfo, so it must not be kept across a reload of the options.
const OptionInfo* CStrategyBase::FindOption(const std::string& code) const {
  const auto it = m_mapOptionInfo.find(code);
  return it == m_mapOptionInfo.end() ? nullptr : &it->second;
}

void CStrategyBase::ReportQueryError(const char* text) {
  WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleQueryError, text,
             m_baseParam->szSchemaId);
}

int CStrategyBase::GetInfo() {
  const int optionResult = LoadOptionInfo();
  if (optionResult != kResultOk) return optionResult;
  if (m_mapOptionInfo.empty()) {
    const char* text = m_baseParam->iRunStrategy == kRunStrategyAnswerRequests
                           ? kTextNoQuoteRequests
                           : kTextAllOptionsAtLimit;
    WriteLogEx(m_iHostHandle, hostapi::kEventFailure, kTitleEntrustInfo, text,
               m_baseParam->szSchemaId);
    // An empty option set counts as success, yet the quote list, positions and prices are left as
    // they stood.
    return kResultOk;
  }
  const int quoteResult = LoadQuoteList();
  if (quoteResult != kResultOk) return quoteResult;
  LOG_DEBUG << kTracePosition;
  const int positionResult = LoadPosition();
  if (positionResult != kResultOk) return positionResult;
  LOG_DEBUG << kTraceMarketData;
  const int marketResult = LoadMarketData();
  if (marketResult != kResultOk) return marketResult;
  LOG_DEBUG << kTraceTheoryPrice;
  return LoadTheoryPrice();
}

double CStrategyBase::GetPrice(const std::string& code, int kind, int side) {
  const OptionInfo* option = FindOption(code);
  if (option == nullptr) return 0.0;
  const QuoteRecord* quote =
      m_pQuoteSource != nullptr ? m_pQuoteSource->FindQuote(option->vc_report_code) : nullptr;
  // Checked before the kind, so even a theoretical price held in m_mapTheoryPrice comes out as -1
  // while the option has no market quote.
  if (quote == nullptr) {
    WriteSecurityLog(m_iHostHandle, kTitleMarketDataFailed, kTextMarketDataFailed,
                     option->vc_report_code);
    return -1.0;
  }
  if (kind >= kPriceKindLevel1 && kind <= kPriceKindLevel5) {
    // Book kinds count from 1 and the arrays from 0: kind 3 reads index 2.
    const int level = kind - kPriceKindLevel1;
    if (side == kSideBuy || side == kSideBuyAlt) return quote->en_buyprice[level];
    if (side == kSideSale || side == kSideSaleAlt) return quote->en_saleprice[level];
    return 0.0;
  }
  switch (kind) {
    case kPriceKindTheory: {
      const auto it = m_mapTheoryPrice.find(code);
      return it == m_mapTheoryPrice.end() ? 0.0 : it->second.en_theory_price;
    }
    case kPriceKindPreviousClose:
      return quote->en_yesterday_close_price;
    case kPriceKindLast:
      return quote->en_last_price;
    default:
      return 0.0;
  }
}

// Only a first choice within 1e-9 of 0 gives way to the second: under type 1, theory 0 and close
// 0.052 give 0.052. A missing quote makes the first lookup -1, which is not 0, so -1 is returned
// without a fallback.
double CStrategyBase::GetRefPrice(const std::string& code, int refType) {
  if (refType == kRefTheoryFirst) {
    const double theory = GetPrice(code, kPriceKindTheory, kSideBuy);
    return PriceEqual(theory, 0.0) ? GetPrice(code, kPriceKindPreviousClose, kSideBuy) : theory;
  }
  if (refType == kRefCloseFirst) {
    const double close = GetPrice(code, kPriceKindPreviousClose, kSideBuy);
    return PriceEqual(close, 0.0) ? GetPrice(code, kPriceKindTheory, kSideBuy) : close;
  }
  return 0.0;
}

int CStrategyBase::GetEnableAmount(const std::string& code, int type, int& amount) {
  amount = 0;
  const auto it = m_mapPosition.find(code);
  if (it == m_mapPosition.end()) return kResultOk;
  if (type == kCloseByBuy) amount = it->second.l_short_enable_amount;
  if (type == kCloseBySale) amount = it->second.l_long_enable_amount;
  return kResultOk;
}

// Without a position the enable amount is 0, so an amount of 10 is refused while an amount of 0
// passes.
bool CStrategyBase::CanClose(int amount, const std::string& code, int type) {
  int enable = 0;
  GetEnableAmount(code, type, enable);
  return enable >= amount;
}

void CStrategyBase::ClearEntrustLists() {
  m_mapShEntrust.clear();
  m_mapSzEntrust.clear();
  m_mapSiEntrust.clear();
  m_mapSiSeqEntrust.clear();
}

int CStrategyBase::RefreshPrices() {
  // Both results are dropped, so pricing goes on after a failed load; an option left without a
  // quote then reads as -1 from GetPrice.
  LoadMarketData();
  LoadTheoryPrice();
  for (EntrustInfoMap* list : {&m_mapShEntrust, &m_mapSzEntrust, &m_mapSiEntrust}) {
    for (auto& entry : *list) {
      // Starting from 0 for each record means that a price CalcQuotePrice leaves unwritten becomes
      // 0 instead of keeping the record's old value.
      double buy = 0.0;
      double sale = 0.0;
      CalcQuotePrice(buy, sale, entry.first);
      entry.second.dBuyPrice = buy;
      entry.second.dSalePrice = sale;
      // Must follow the two assignments, because the skew works on the record and needs its new
      // prices.
      SkewForRisk(entry.second);
    }
  }
  return kResultOk;
}

int CStrategyBase::RefreshDirections() {
  for (EntrustInfoMap* list : {&m_mapShEntrust, &m_mapSzEntrust, &m_mapSiEntrust}) {
    for (auto& entry : *list) {
      // Both sides stay at opening when GetEntrustDirection writes nothing.
      std::string buy = kDirectionBuyOpen;
      std::string sale = kDirectionSaleOpen;
      GetEntrustDirection(buy, sale, entry.first);
      entry.second.szBuyDirection = buy;
      entry.second.szSaleDirection = sale;
    }
  }
  return kResultOk;
}
