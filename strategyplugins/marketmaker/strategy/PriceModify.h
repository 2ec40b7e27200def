// CPriceModify: the continue process's price modifier (run strategy 2).
// Each quote is a reference price of the option moved by a fixed amount:
// the buy BuyModify below its reference, the sale SaleModify above its
// own.  Options being quoted already are left out; the quotes can be kept
// off the opposite best price (PreventExec) and guarded against parity and
// box arbitrage (PreventArbitrage).
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_PRICEMODIFY_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_PRICEMODIFY_H_

#include <string>

#include "strategy/ModifyParam.h"
#include "strategy/StrategyBase.h"

class CPriceModify final : public CStrategyBase {
 public:
  CPriceModify() = default;
  ~CPriceModify() = default;

  // Reads the parameters from the text given at Init (the scheme's
  // szPriceModifyParam); a missing tag leaves its field at 0.  Returns 0.
  int ParseParam();

  // Buy: the buy reference minus BuyModify; sale: the sale reference plus
  // SaleModify (references of ModifyRules.h); PreventExecution when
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

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_PRICEMODIFY_H_
