// CGatherStrategy: the gather process's strategy (run strategy 1).  Every
// option that is not being quoted already gets a buy quote BuyRatio below
// and a sale quote SaleRatio above its reference price (GetRefPrice by
// RefrencePrice), with the fixed amounts and the directions of the gather
// parameters.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_GATHERSTRATEGY_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_GATHERSTRATEGY_H_

#include <string>

#include "strategy/GatherParam.h"
#include "strategy/StrategyBase.h"

class CGatherStrategy final : public CStrategyBase {
 public:
  CGatherStrategy() = default;
  ~CGatherStrategy() = default;

  // The gather process's parameters (not owned; the ratios as fractions),
  // given after Init.  Until then, and for null, the strategy works with a
  // zero-filled record.
  void SetGatherParam(const GatherParam* param) { m_pGatherParam = param; }

  // Buy: reference x (1 - BuyRatio); sale: reference x (1 + SaleRatio);
  // then ValidatePrice, whose result is returned.
  int CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) override;
  // "V"/"Y" by BuyDir and BuyAmount, "X"/"W" by SaleDir and SaleAmount
  // (CandidateRules.h).  Returns 0.
  int GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                          const std::string& code) override;
  // BuildEntrustList, then RefreshPrices and RefreshDirections.  Returns 0.
  int PrepareEntrustList() override;

  // Empties the entrust lists and makes one candidate per option not quoted
  // already, in code order, into the list of its market (none for a market
  // other than "1", "2" and "7"): its codes and the two amounts.  Returns 0.
  int BuildEntrustList();

 private:
  // The parameters in use.
  const GatherParam& Param() const;

  const GatherParam* m_pGatherParam = nullptr;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_GATHERSTRATEGY_H_
