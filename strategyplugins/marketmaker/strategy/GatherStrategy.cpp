/*
 * Quotes the options not yet quoted, at fixed ratios around one reference price.
 * PrepareEntrustList drives the work: candidates are built first, then priced and given
 * directions. The parameters are read through Param at each step, so a record set later takes
 * effect on the next call.
 */
#include "strategy/GatherStrategy.h"

#include "common/ResultCodes.h"
#include "strategy/CandidateRules.h"

namespace {

// The parameters of a strategy not given any.
const GatherParam kNoGatherParam{};

}  // namespace

const GatherParam& CGatherStrategy::Param() const {
  return m_pGatherParam != nullptr ? *m_pGatherParam : kNoGatherParam;
}

int CGatherStrategy::CalcQuotePrice(double& dBuyPrice, double& dSalePrice,
                                    const std::string& code) {
  const GatherParam& param = Param();
  const double reference = GetRefPrice(code, param.RefrencePrice);
  // With a reference of 0.50 and both ratios 0.02, the buy price is 0.49 and the sale price 0.51.
  dBuyPrice = reference * (1.0 - param.BuyRatio);
  dSalePrice = reference * (1.0 + param.SaleRatio);
  // ValidatePrice takes the sale price first, the reverse of this method's own parameters.
  return ValidatePrice(dSalePrice, dBuyPrice, code);
}

int CGatherStrategy::GetEntrustDirection(std::string& szBuyDirection,
                                         std::string& szSaleDirection, const std::string& code) {
  const GatherParam& param = Param();
  szBuyDirection = ChooseBuyDirection(*this, param.BuyDir, param.BuyAmount, code);
  szSaleDirection = ChooseSaleDirection(*this, param.SaleDir, param.SaleAmount, code);
  return kResultOk;
}

int CGatherStrategy::PrepareEntrustList() {
  // Must come first: it empties the lists, and new candidates have neither prices nor directions.
  BuildEntrustList();
  RefreshPrices();
  RefreshDirections();
  return kResultOk;
}

int CGatherStrategy::BuildEntrustList() {
  ClearEntrustLists();
  const GatherParam& param = Param();
  for (const auto& entry : m_mapOptionInfo) {
    const OptionInfo& option = entry.second;
    if (IsQuotedAlready(m_mapQuoteList, option.vc_inter_code)) continue;
    AddCandidate(*this, option, param.BuyAmount, param.SaleAmount);
  }
  return kResultOk;
}
