// CRatioModify: the continue process's ratio modifier (run strategy 3).
// Each quote is a reference price of the option scaled by a ratio: the buy
// the fraction BuyModify below its reference, the sale the fraction
// SaleModify above its own.  Options being quoted already are left out;
// the quotes can be kept off the opposite best price (PreventExec) and
// guarded against parity and box arbitrage (PreventArbitrage).  Its
// candidates carry their option's month type, so that the guards pair a
// call only with a put of the same expiry.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RATIOMODIFY_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RATIOMODIFY_H_

#include <string>

#include "strategy/ModifyParam.h"
#include "strategy/StrategyBase.h"

class CRatioModify final : public CStrategyBase {
 public:
  CRatioModify() = default;
  ~CRatioModify() = default;

  // Reads the parameters from the text given at Init (the scheme's
  // szRatioModifyParam); a missing tag leaves its field at 0.  Returns 0.
  int ParseParam();

  // Buy: (1 - BuyModify) x the buy reference; sale: the sale reference x
  // (1 + SaleModify) (references of ModifyRules.h); PreventExecution when
  // PreventExec is 1; then ValidatePrice, whose result is returned.
  int CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) override;
  // "V"/"Y" by BuyDir and BuyAmount, "X"/"W" by SaleDir and SaleAmount
  // (CandidateRules.h).  Returns 0.
  int GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                          const std::string& code) override;
  // One candidate per option not quoted already, priced and directed, then
  // the arbitrage guards when PreventArbitrage is 1.  Returns 0.
  int PrepareEntrustList() override;

  ModifyParam& param() { return m_param; }

 private:
  ModifyParam m_param;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RATIOMODIFY_H_
