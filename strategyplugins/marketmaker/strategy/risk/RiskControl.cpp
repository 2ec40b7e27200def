/*
 * Puts a scheme's cycle through its risk rules. Admit is the gate: faulty settings end it first,
 * then the kill switch is fed and evaluated, then the limits cut or erase candidates, and the
 * quotes that remain are recorded in markToMarket_. SkewQuotes works earlier, on one candidate at
 * a time, and shares NetPosition with the limits. The start positions are taken once, by whichever
 * path needs them first, so the strategy's positions must be loaded before either runs.
 */
#include "risk/RiskControl.h"

#include <cstring>
#include <utility>
#include <vector>

#include "common/ResultCodes.h"
#include "dbclient/RunQuery.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "eventlog/PublicFunc.h"
#include "hostapi/HostFunctions.h"
#include "platform/clock.h"
#include "recordset/RecordSet.h"
#include "sql/SQLDefine.h"
#include "strategy/DbUnderlyingPriceSource.h"
#include "strategy/QuoteSource.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"
#include "strategy/StrategyColumns.h"
#include "risk/InventorySkew.h"

namespace {

int64_t Now() { return platform::CurrentClock()->NowSeconds(); }

int RawNet(const PositionInfoMap& positions, const std::string& code) {
  const auto it = positions.find(code);
  // An option without a position row counts as flat.
  if (it == positions.end()) return 0;
  return it->second.l_long_current_amount - it->second.l_short_current_amount;
}

// FNV-1a over the bytes of a value.
template <typename T>
void Mix(uint64_t* hash, const T& value) {
  // The raw bytes are hashed, so a price counts as changed when its bit pattern differs, with no
  // tolerance.
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (unsigned char b : bytes) {
    *hash ^= b;
    *hash *= 1099511628211ULL;
  }
}

double Mid(const QuoteRecord& quote) {
  const double bid = quote.en_buyprice[0];
  const double ask = quote.en_saleprice[0];
  // A midpoint needs both sides; with one side empty, half of the other would be a false price, so
  // the last price stands in.
  if (bid > 0.0 && ask > 0.0) return (bid + ask) / 2.0;
  return quote.en_last_price;
}

const char* StopText(risk::StopCause cause) {
  switch (cause) {
    case risk::StopCause::kMarketData:
      return kTextRiskStopMarketData;
    case risk::StopCause::kLossFromStart:
      return kTextRiskStopLossFromStart;
    case risk::StopCause::kLossFromBest:
      return kTextRiskStopLossFromBest;
    case risk::StopCause::kRefused:
      return kTextRiskStopRefused;
    // Evaluate reports a stop only with a cause from ActiveCause, so kNone and kSettings do not
    // arrive here.
    default:
      return kTextRiskStopMarketData;
  }
}

const char* MeasureOf(risk::LimitKind kind) {
  if (kind == risk::LimitKind::kDelta) return kRiskMeasureDelta;
  if (kind == risk::LimitKind::kVega) return kRiskMeasureVega;
  return kRiskMeasurePosition;
}

}  // namespace

CRiskControl::CRiskControl(const risk::RiskSettingsRead& read, CStrategyBase* strategy,
                           const BaseParam* baseParam, int hostHandle, const int* queryHandle)
    : read_(read),
      strategy_(strategy),
      hostHandle_(hostHandle),
      queryHandle_(queryHandle),
      baseParam_(baseParam),
      killSwitch_(read.settings) {
  // Set in the constructor, so stopped() is already true before the first Admit.
  if (!read_.faults.empty()) killSwitch_.StopForSettings();
}

void CRiskControl::TakeStart() {
  // A later call must not move the baseline, or positions built up during the day would drop out
  // of the count.
  if (startTaken_) return;
  for (const auto& entry : strategy_->positions()) {
    startNet_[entry.first] = RawNet(strategy_->positions(), entry.first);
  }
  startTaken_ = true;
}

int CRiskControl::NetPosition(const std::string& code) {
  TakeStart();
  const int raw = RawNet(strategy_->positions(), code);
  if (!read_.settings.positionFromStart) return raw;
  const auto it = startNet_.find(code);
  // A start of 30 and a position of 45 now count as 15. An option absent at the start has no
  // entry, so its whole position counts.
  return it == startNet_.end() ? raw : raw - it->second;
}

void CRiskControl::SkewQuotes(EntrustInfo* entrust) {
  // Both quotes must be present: the pair is moved and revalidated together, so a one-sided
  // candidate is left as priced.
  if (!read_.settings.SkewOn() || !(entrust->dBuyPrice > 0.0) || !(entrust->dSalePrice > 0.0)) {
    return;
  }
  const auto found = strategy_->option_info().find(entrust->vc_inter_code);
  if (found == strategy_->option_info().end()) return;
  const OptionInfo& option = found->second;
  // The grid's tick: the put tick for puts, the call tick for the rest.
  const double tick = option.c_stock_type == kStockTypePut ? baseParam_->dPutMinInterval
                                                           : baseParam_->dCallMinInterval;
  // The maximum spread is looked up with the buy price before the shift.
  const double maxSpread = strategy_->GetMaxSpread(option.c_month_type, entrust->dBuyPrice);
  double buy = entrust->dBuyPrice;
  double sale = entrust->dSalePrice;
  risk::SkewQuotes(read_.settings, NetPosition(entrust->vc_inter_code), maxSpread, tick, &buy,
                   &sale);
  // With no shift the prices stay exactly as the strategy set them and are not validated a second
  // time.
  if (buy == entrust->dBuyPrice && sale == entrust->dSalePrice) return;
  strategy_->ValidatePrice(sale, buy, entrust->vc_inter_code);
  entrust->dBuyPrice = buy;
  entrust->dSalePrice = sale;
}

bool CRiskControl::Admit(EntrustInfoMap* list, const std::string& marketNo,
                         const IQuoteSource* quotes, bool marketDataFailing) {
  // Cleared before any return, so that IsOneSided cannot answer from an earlier cycle when this
  // one is refused.
  oneSided_.clear();
  if (!read_.faults.empty()) {
    // The faults are logged once, but every later Admit still returns false.
    if (!toldFaults_) {
      std::string faults;
      for (const risk::SettingFault& fault : read_.faults) {
        if (!faults.empty()) faults += " ";
        faults += risk::DescribeFault(fault);
      }
      WriteLogEx(hostHandle_, hostapi::kEventFailure, kTitleRiskStop,
                 RiskSettingsInvalidText(faults), baseParam_->szSchemaId);
      toldFaults_ = true;
    }
    return false;
  }
  // Taken before ApplyLimits reloads the positions, so the baseline is what the strategy held on
  // entering its first cycle.
  TakeStart();
  if (read_.settings.KillSwitchOn()) {
    const int64_t now = Now();
    ObserveCycle(*list, quotes, marketDataFailing, now);
    TellSwitchChange(killSwitch_.Evaluate(now));
    // Tests the held state, not the change just told: a scheme stopped in an earlier cycle reports
    // no change now and must still send nothing.
    if (killSwitch_.stopped()) return false;
  }
  if (read_.settings.LimitsOn() && !ApplyLimits(list, marketNo)) return false;
  for (const auto& entry : *list) {
    const EntrustInfo& e = entry.second;
    // Runs after the limits, so a withheld side is recorded as 0 and an erased candidate not at
    // all.
    markToMarket_.RecordQuotes(entry.first, e.iBuyAmount > 0 ? e.dBuyPrice : 0.0,
                               e.iSaleAmount > 0 ? e.dSalePrice : 0.0);
  }
  return true;
}

// Lets the kill switch act in a cycle that never reaches Admit. A failed read leaves the last
// fresh time alone, so staleness keeps growing, and a refusal pause can run out here too.
void CRiskControl::ObserveFailedCycle(bool marketDataFailing) {
  if (!read_.faults.empty() || !read_.settings.KillSwitchOn()) return;
  const int64_t now = Now();
  // The fingerprint of 0 is not stored, because ObserveMarketData returns first when ok is false.
  if (marketDataFailing) killSwitch_.ObserveMarketData(now, false, 0);
  TellSwitchChange(killSwitch_.Evaluate(now));
}

void CRiskControl::ObserveRefusedInRow(int refusedInRow) {
  killSwitch_.ObserveRefusedInRow(Now(), refusedInRow);
}

// Folds the whole list into one fingerprint, so a change in any option's top quote, last price or
// traded amount makes the data fresh.
void CRiskControl::ObserveCycle(const EntrustInfoMap& list, const IQuoteSource* quotes,
                                bool failing, int64_t now) {
  uint64_t fingerprint = 1469598103934665603ULL;
  bool ok = quotes != nullptr && !failing;
  for (const auto& entry : list) {
    const QuoteRecord* quote =
        quotes != nullptr ? quotes->FindQuote(entry.second.vc_report_code) : nullptr;
    if (quote == nullptr) {
      // One missing quote marks the whole cycle's data as not read, yet the loop goes on so that
      // the other options still update the mark-to-market.
      ok = false;
      continue;
    }
    Mix(&fingerprint, quote->en_buyprice[0]);
    Mix(&fingerprint, quote->en_saleprice[0]);
    Mix(&fingerprint, quote->l_buyqty[0]);
    Mix(&fingerprint, quote->l_saleqty[0]);
    Mix(&fingerprint, quote->en_last_price);
    Mix(&fingerprint, quote->l_busin_amount);
    // Uses the raw net position, whatever positionFromStart says; that setting changes only what
    // the skew and the limits count.
    markToMarket_.Observe(entry.first, RawNet(strategy_->positions(), entry.first), Mid(*quote));
  }
  if (list.empty()) {
    killSwitch_.ObserveNothingToWatch(now);
  } else {
    killSwitch_.ObserveMarketData(now, ok, fingerprint);
  }
  // Comes after the loop, so the result includes this cycle's prices before Evaluate compares it
  // with the loss limits.
  killSwitch_.ObserveMarkToMarket(markToMarket_.Result());
}

// One Evaluate sets at most one of the three flags, so a call writes at most one log line.
void CRiskControl::TellSwitchChange(const risk::SwitchChange& change) {
  const std::string& scheme = baseParam_->szSchemaId;
  if (change.stopped) {
    WriteLogEx(hostHandle_, hostapi::kEventFailure, kTitleRiskStop, StopText(change.cause),
               scheme);
  }
  if (change.resumed) {
    WriteLogEx(hostHandle_, hostapi::kEventSuccess, kTitleRiskResume, kTextRiskResumed, scheme);
  }
  if (change.awaitsRestart) {
    WriteLogEx(hostHandle_, hostapi::kEventWarning, kTitleRiskResume, kTextRiskAwaitsRestart,
               scheme);
  }
}

bool CRiskControl::LoadLiveOrders(std::map<std::string, std::pair<int, int>>* live) {
  std::string sql;
  CRecordSet rs;
  if (!CSQLDefine::SQL_GetLiveOrderAmounts(baseParam_->szCombiId, baseParam_->szSchemaId, &sql) ||
      RunQuery(&rs, queryHandle_, sql) != kResultOk) {
    return false;
  }
  for (; rs.IsValidRow(); rs.Next()) {
    // Only options returned by the query get an entry; ApplyLimits takes the others as having 0
    // live contracts.
    const std::string code = CRecordSet::AsString(rs.FieldByName(strategycol::kColInterCode));
    (*live)[code] = {CRecordSet::AsInt(rs.FieldByName(strategycol::kColLiveBuyAmount)),
                     CRecordSet::AsInt(rs.FieldByName(strategycol::kColLiveSaleAmount))};
  }
  return true;
}

// A successful answer is kept for the life of the control, so later cycles do not query that
// option again. A failed one returns an empty string and is not kept.
std::string CRiskControl::UnderlyingOf(const std::string& code) {
  const auto found = underlyings_.find(code);
  if (found != underlyings_.end()) return found->second;
  std::string target;
  if (CDbUnderlyingPriceSource::QueryTargetCode(queryHandle_, code, &target) != kResultOk) {
    return std::string();  // asked again next cycle
  }
  underlyings_[code] = target;
  return target;
}

bool CRiskControl::ApplyLimits(EntrustInfoMap* list, const std::string& marketNo) {
  std::map<std::string, std::pair<int, int>> live;
  // Live orders before positions: a fill between the two reads is counted
  // twice, never missed.
  if (!LoadLiveOrders(&live)) return false;
  // This reload comes after the skew, so the limits may count fills that the cycle's quotes were
  // not yet moved for.
  if (strategy_->LoadPosition() != kResultOk) return false;
  const risk::RiskSettings& s = read_.settings;
  const bool greeks = s.deltaLimit > 0.0 || s.vegaLimit > 0.0;
  std::vector<risk::OptionExposure> exposures;
  exposures.reserve(list->size());
  for (const auto& entry : *list) {
    const EntrustInfo& e = entry.second;
    risk::OptionExposure x;
    x.code = entry.first;
    // The lookup can cost a query per option, so it is skipped when only the position limit is on.
    x.underlying = greeks ? UnderlyingOf(entry.first) : std::string();
    x.net = NetPosition(entry.first);
    const auto l = live.find(entry.first);
    if (l != live.end()) {
      x.liveBuy = l->second.first;
      x.liveSale = l->second.second;
    }
    const auto t = strategy_->theory_prices().find(entry.first);
    if (t != strategy_->theory_prices().end()) {
      x.delta = t->second.en_delta;
      x.vega = t->second.en_vega;
    }
    // A candidate that is not valid stays in exposures with amounts of 0, so its position and live
    // orders are still passed to DecideSides.
    const bool sent = e.IsEntrustValid();
    x.buyAmount = sent ? e.iBuyAmount : 0;
    x.saleAmount = sent ? e.iSaleAmount : 0;
    exposures.push_back(x);
  }
  std::set<risk::LimitKey> withheld;
  const std::vector<risk::SideVerdict> verdicts = risk::DecideSides(s, exposures, &withheld);
  const bool singleOrders = marketNo == kMarketNoShanghai;
  for (size_t i = 0; i < exposures.size(); ++i) {
    // Verdicts come back in the order of exposures, so the index ties each one to its option.
    const risk::SideVerdict& v = verdicts[i];
    if (v.buy && v.sale) continue;
    const auto it = list->find(exposures[i].code);
    // A Shanghai candidate of 10 by 10 with its buy withheld becomes 0 by 10 and is marked
    // one-sided. With both sides withheld, another market, or a buyAmount of 0, it goes off the
    // list instead.
    if (singleOrders && (v.buy || v.sale) && exposures[i].buyAmount > 0) {
      if (!v.buy) it->second.iBuyAmount = 0;
      if (!v.sale) it->second.iSaleAmount = 0;
      oneSided_.insert(exposures[i].code);
    } else {
      // The loop walks exposures, not list, so erasing here does not upset it.
      list->erase(it);
    }
  }
  // Called even when nothing was withheld, since an empty set is what clears the limits told
  // earlier.
  TellLimits(withheld);
  return true;
}

void CRiskControl::TellLimits(const std::set<risk::LimitKey>& withheld) {
  std::vector<risk::LimitKey> reached;
  std::vector<risk::LimitKey> cleared;
  limitWatch_.Update(withheld, &reached, &cleared);
  // Delta and vega keys already name the underlying. A position key holds the internal code, so
  // the report code is shown where the option is known.
  auto subject = [this](const risk::LimitKey& key) {
    if (key.first != risk::LimitKind::kPosition) return key.second;
    const auto found = strategy_->option_info().find(key.second);
    return found == strategy_->option_info().end() ? key.second : found->second.vc_report_code;
  };
  for (const risk::LimitKey& key : reached) {
    WriteLogEx(hostHandle_, hostapi::kEventWarning, kTitleRiskLimit,
               RiskLimitReachedText(key.first != risk::LimitKind::kPosition, subject(key),
                                    MeasureOf(key.first)),
               baseParam_->szSchemaId);
  }
  for (const risk::LimitKey& key : cleared) {
    WriteLogEx(hostHandle_, hostapi::kEventSuccess, kTitleRiskLimit,
               RiskLimitClearedText(key.first != risk::LimitKind::kPosition, subject(key),
                                    MeasureOf(key.first)),
               baseParam_->szSchemaId);
  }
}
