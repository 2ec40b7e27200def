/*
 * Quotes options at a fixed distance from their reference prices. PrepareEntrustList builds the
 * candidates, then RefreshPrices and RefreshDirections call back into CalcQuotePrice and
 * GetEntrustDirection for each one.
 */
#include "strategy/PriceModify.h"

#include "common/ResultCodes.h"
#include "strategy/CandidateRules.h"
#include "strategy/ModifyRules.h"

int CPriceModify::ParseParam() {
  m_param = ModifyParam();
  ReadModifyParam(m_szParamText, &m_param);
  return kResultOk;
}

int CPriceModify::CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) {
  double buyReference = 0.0;
  double saleReference = 0.0;
  GetModifyReferences(*this, m_param, m_baseParam->iWhenNoPrice, code, &buyReference,
                      &saleReference);
  // References 10.0 and 10.4 with modifiers 0.2 and 0.3 give a buy of 9.8 and a sale of 10.7.
  dBuyPrice = buyReference - m_param.BuyModify;
  dSalePrice = saleReference + m_param.SaleModify;
  // Comes before ValidatePrice so that a moved quote is still clamped, spread-capped and put on
  // the grid.
  if (m_param.PreventExec == kModifySwitchOn) PreventExecution(dBuyPrice, dSalePrice, code);
  return ValidatePrice(dSalePrice, dBuyPrice, code);
}

int CPriceModify::GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                                      const std::string& code) {
  szBuyDirection = ChooseBuyDirection(*this, m_param.BuyDir, m_param.BuyAmount, code);
  szSaleDirection = ChooseSaleDirection(*this, m_param.SaleDir, m_param.SaleAmount, code);
  return kResultOk;
}

int CPriceModify::PrepareEntrustList() {
  BuildModifyCandidates(*this, m_param, true);
  RefreshPrices();
  RefreshDirections();
  if (m_param.PreventArbitrage == kModifySwitchOn) {
    MatchCallToPutList();
    GuardArbitrage();
  }
  return kResultOk;
}
