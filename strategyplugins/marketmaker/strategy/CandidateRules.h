// The rules every strategy's order candidates share: which options are
// quoted already, which entrust list a candidate of a market goes into,
// and whether a side opens or closes a position.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_CANDIDATERULES_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_CANDIDATERULES_H_

#include <string>

#include "strategy/StrategyBase.h"
#include "strategy/StrategyRecords.h"

// BuyDir / SaleDir of a strategy's parameters: this value always opens.
inline constexpr int kDirAlwaysOpen = 1;

// True when option `code` is being quoted already: its c_quote_now in
// `quoteList` is "1".  An option without a flag is not.
bool IsQuotedAlready(const CodeTextMap& quoteList, const std::string& code);

// The entrust list of `strategy` for market `market`: "1" Shanghai, "2"
// Shenzhen, "7" the financial futures exchange; null for any other market
// (such an option gets no candidate).
EntrustInfoMap* EntrustListOfMarket(CStrategyBase& strategy, const std::string& market);

// A fresh candidate for `option` in its market's entrust list (replacing
// any earlier one of the option), with the option's codes and market and
// the amounts `buyAmount` and `saleAmount`; null when the market has no
// list.
EntrustInfo* AddCandidate(CStrategyBase& strategy, const OptionInfo& option, int buyAmount,
                          int saleAmount);

// The buy direction of option `code`: "V" when `buyDir` is 1; otherwise
// "Y" when the short position a buy can close covers `buyAmount`, else "V".
std::string ChooseBuyDirection(CStrategyBase& strategy, int buyDir, int buyAmount,
                               const std::string& code);

// The sale direction of option `code`: "X" when `saleDir` is 1; otherwise
// "W" when the long position a sale can close covers `saleAmount`, else
// "X".
std::string ChooseSaleDirection(CStrategyBase& strategy, int saleDir, int saleAmount,
                                const std::string& code);

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_CANDIDATERULES_H_
