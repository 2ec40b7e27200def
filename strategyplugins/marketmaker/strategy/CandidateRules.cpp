/*
 * Looks up whether an option is already quoted, prepares its order candidate and picks an opening
 * or closing direction for each side. The functions keep no state of their own: candidates live in
 * the strategy's entrust lists, and position checks go to the strategy.
 */
#include "strategy/CandidateRules.h"

#include "strategy/StrategyCodes.h"

bool IsQuotedAlready(const CodeTextMap& quoteList, const std::string& code) {
  const auto it = quoteList.find(code);
  return it != quoteList.end() && it->second == kQuoteNowActive;
}

EntrustInfoMap* EntrustListOfMarket(CStrategyBase& strategy, const std::string& market) {
  return strategy.EntrustListOfMarket(market);
}

EntrustInfo* AddCandidate(CStrategyBase& strategy, const OptionInfo& option, int buyAmount,
                          int saleAmount) {
  EntrustInfoMap* list = EntrustListOfMarket(strategy, option.c_market_no);
  if (list == nullptr) return nullptr;
  EntrustInfo& candidate = (*list)[option.vc_inter_code];
  // The subscript may have found an earlier candidate of this option, so a blank record overwrites
  // it first; without this, fields not set below would keep their old values.
  candidate = EntrustInfo();
  candidate.vc_inter_code = option.vc_inter_code;
  candidate.vc_report_code = option.vc_report_code;
  candidate.c_market_no = option.c_market_no;
  candidate.iBuyAmount = buyAmount;
  candidate.iSaleAmount = saleAmount;
  return &candidate;
}

std::string ChooseBuyDirection(CStrategyBase& strategy, int buyDir, int buyAmount,
                               const std::string& code) {
  if (buyDir == kDirAlwaysOpen) return kDirectionBuyOpen;
  // The strategy's position is consulted only when the parameter does not force opening.
  return strategy.CanClose(buyAmount, code, kCloseByBuy) ? kDirectionBuyClose : kDirectionBuyOpen;
}

std::string ChooseSaleDirection(CStrategyBase& strategy, int saleDir, int saleAmount,
                                const std::string& code) {
  if (saleDir == kDirAlwaysOpen) return kDirectionSaleOpen;
  return strategy.CanClose(saleAmount, code, kCloseBySale) ? kDirectionSaleClose
                                                            : kDirectionSaleOpen;
}
