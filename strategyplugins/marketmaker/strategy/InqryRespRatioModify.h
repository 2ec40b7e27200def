// CInqryRespRatioModify: the answers to quote requests (run strategy 4, the
// financial futures exchange).  Its options are those with a pending quote
// request (SQL_GetRequestQuote), each priced by the ratio rule of
// CRatioModify; every one of them is answered, whether it is quoted
// already or not, and neither PreventExec nor PreventArbitrage applies.
//
// Its futures candidates are numbered into m_mapSiSeqEntrust by the
// request building, one number per packed row, so that the answered keys
// of the reply find their requests; the list building leaves it empty.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_INQRYRESPRATIOMODIFY_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_INQRYRESPRATIOMODIFY_H_

#include <string>

#include "strategy/ModifyParam.h"
#include "strategy/StrategyBase.h"

class CInqryRespRatioModify final : public CStrategyBase {
 public:
  CInqryRespRatioModify() = default;
  ~CInqryRespRatioModify() = default;

  // Reads the parameters from the text given at Init (the scheme's
  // szRespRatioModifyParam), as CRatioModify does; a missing tag leaves
  // its field at 0.  Returns 0.
  int ParseParam();

  // Buy: (1 - BuyModify) x the buy reference; sale: the sale reference x
  // (1 + SaleModify) (references of ModifyRules.h); then ValidatePrice,
  // whose result is returned.  PreventExec is not consulted.
  int CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) override;
  // "V"/"Y" by BuyDir and BuyAmount, "X"/"W" by SaleDir and SaleAmount
  // (CandidateRules.h).  Returns 0.
  int GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                          const std::string& code) override;
  // One candidate per option, priced and directed.  No arbitrage guard.
  // Returns 0.
  int PrepareEntrustList() override;

  ModifyParam& param() { return m_param; }

 private:
  ModifyParam m_param;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_INQRYRESPRATIOMODIFY_H_
