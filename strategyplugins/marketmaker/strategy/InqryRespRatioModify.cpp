/*
 * Prices each side from its own reference, shifted by a ratio, with parameters parsed from the
 * strategy's text. ParseParam has to run before the other methods can use the configured values.
 */
#include "strategy/InqryRespRatioModify.h"

#include "common/ResultCodes.h"
#include "strategy/CandidateRules.h"
#include "strategy/ModifyRules.h"

int CInqryRespRatioModify::ParseParam() {
  // Starts from defaults, so no value of an earlier parse survives a new text.
  m_param = ModifyParam();
  ReadModifyParam(m_szParamText, &m_param);
  return kResultOk;
}

int CInqryRespRatioModify::CalcQuotePrice(double& dBuyPrice, double& dSalePrice,
                                          const std::string& code) {
  double buyReference = 0.0;
  double saleReference = 0.0;
  GetModifyReferences(*this, m_param, m_baseParam->iWhenNoPrice, code, &buyReference,
                      &saleReference);
  // With references 0.40 and 0.44 and both ratios 0.05, this gives 0.38 to buy and 0.462 to sell.
  dBuyPrice = (1.0 - m_param.BuyModify) * buyReference;
  dSalePrice = saleReference * (1.0 + m_param.SaleModify);
  return ValidatePrice(dSalePrice, dBuyPrice, code);
}

int CInqryRespRatioModify::GetEntrustDirection(std::string& szBuyDirection,
                                               std::string& szSaleDirection,
                                               const std::string& code) {
  // Coverage is judged on the configured amounts, not on those held in a candidate.
  szBuyDirection = ChooseBuyDirection(*this, m_param.BuyDir, m_param.BuyAmount, code);
  szSaleDirection = ChooseSaleDirection(*this, m_param.SaleDir, m_param.SaleAmount, code);
  return kResultOk;
}

int CInqryRespRatioModify::PrepareEntrustList() {
  BuildModifyCandidates(*this, m_param, false);
  RefreshPrices();
  RefreshDirections();
  return kResultOk;
}
