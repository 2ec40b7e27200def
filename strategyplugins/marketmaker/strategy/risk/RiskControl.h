// The risk rules of one scheme applied to its strategy's cycle: inventory
// skew of each candidate's quotes, the hard limits on what is sent and the
// kill switch.  A strategy holds one only when its parameter text carries
// risk settings; without one the cycle is exactly the strategy's own.
//
// The strategy calls, per cycle: SkewQuotes for each candidate right after
// pricing it (before the arbitrage guards), then Admit on the exchange's
// entrust list before packing it; packing asks IsOneSided for a candidate
// that Admit cut to one side.  The process tells it the order requests
// refused in a row (ObserveRefusedInRow) and asks stopped() before its
// cancel pass.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_RISKCONTROL_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_RISKCONTROL_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "params/BaseParam.h"
#include "strategy/StrategyRecords.h"
#include "risk/DayMarkToMarket.h"
#include "risk/ExposureLimits.h"
#include "risk/KillSwitch.h"
#include "risk/RiskSettings.h"

class CStrategyBase;
class IQuoteSource;

class CRiskControl {
 public:
  // `read` is what ReadRiskSettings found (present); faulty settings stop
  // the scheme for good, told once at the first Admit.  The strategy
  // (not owned) outlives the control.
  CRiskControl(const risk::RiskSettingsRead& read, CStrategyBase* strategy,
               const BaseParam* baseParam, int hostHandle, const int* queryHandle);
  CRiskControl(const CRiskControl&) = delete;
  CRiskControl& operator=(const CRiskControl&) = delete;

  // Moves the candidate's two quotes against the net position (skew on),
  // then revalidates them (limit prices, crossing, maximum spread, grid).
  void SkewQuotes(EntrustInfo* entrust);

  // The cycle's check of `list`, whose market is `marketNo`: the kill
  // switch first (false: nothing is to be sent), then the hard limits.  A
  // side that could carry a limit past it is withheld: a Shanghai
  // candidate keeps the other side (its amount set to 0 on the withheld
  // one), a combined-order candidate (Shenzhen, futures), which must quote
  // both sides, is taken off the list.  False also when the live orders or
  // the positions could not be read (nothing is sent blind).  Tells the
  // operator of each stop, resumption, limit reached and limit left.
  // `marketDataFailing`: the strategy's market-data watch holds the feed
  // failing.
  bool Admit(EntrustInfoMap* list, const std::string& marketNo, const IQuoteSource* quotes,
             bool marketDataFailing);

  // True for a candidate of the last Admit cut to one side.
  bool IsOneSided(const std::string& code) const { return oneSided_.count(code) != 0; }

  // A cycle whose market information could not be read: with the feed
  // failing (the market-data watch's word) it counts as market data not
  // read; any other failure only lets time pass.
  void ObserveFailedCycle(bool marketDataFailing);

  // The order requests refused in a row so far.
  void ObserveRefusedInRow(int refusedInRow);

  // True while the kill switch holds the scheme (its live orders are to
  // be cancelled).
  bool stopped() const { return killSwitch_.stopped(); }

  const risk::RiskSettings& settings() const { return read_.settings; }
  const risk::DayMarkToMarket& mark_to_market() const { return markToMarket_; }

 private:
  // Keeps the positions of the first cycle (loaded by then) as the day's
  // start.
  void TakeStart();
  // The option's net position as the limits count it.
  int NetPosition(const std::string& code);
  // Feeds the kill switch the cycle's market data and mark-to-market.
  void ObserveCycle(const EntrustInfoMap& list, const IQuoteSource* quotes, bool failing,
                    int64_t now);
  void TellSwitchChange(const risk::SwitchChange& change);
  // The hard limits on `list`; false when a query failed.
  bool ApplyLimits(EntrustInfoMap* list, const std::string& marketNo);
  bool LoadLiveOrders(std::map<std::string, std::pair<int, int>>* live);
  std::string UnderlyingOf(const std::string& code);
  void TellLimits(const std::set<risk::LimitKey>& withheld);

  risk::RiskSettingsRead read_;
  CStrategyBase* strategy_;
  int hostHandle_;
  const int* queryHandle_;
  const BaseParam* baseParam_;
  bool toldFaults_ = false;
  risk::KillSwitch killSwitch_;
  risk::DayMarkToMarket markToMarket_;
  risk::LimitWatch limitWatch_;
  bool startTaken_ = false;
  std::map<std::string, int> startNet_;
  std::map<std::string, std::string> underlyings_;
  std::set<std::string> oneSided_;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_RISKCONTROL_H_
