// The steps the price and ratio modifiers and the quote-request answers
// share: the two reference prices of an option, and the order candidates
// made from the scheme's options.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFYRULES_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFYRULES_H_

#include <string>

#include "strategy/ModifyParam.h"
#include "strategy/StrategyBase.h"

// The buy reference (kind BuyRefrence on the bid side) and the sale
// reference (kind SaleRefrence on the ask side) of option `code`.  A
// reference at or below 0 (no price of that kind) falls back, side by side,
// to GetRefPrice with `whenNoPrice` (the scheme's iWhenNoPrice).
// REQUIRES: Init.
void GetModifyReferences(CStrategyBase& strategy, const ModifyParam& param, int whenNoPrice,
                         const std::string& code, double* buyReference, double* saleReference);

// Empties the entrust lists, then makes one candidate per option of the
// scheme, in code order, into the list of its market (none for a market
// other than "1", "2" and "7"): codes, the parameters' amounts, month type,
// warrant type and strike of the option.  With `skipQuoted` an option whose
// c_quote_now is "1" gets none.  Prices and directions stay for
// RefreshPrices and RefreshDirections.
void BuildModifyCandidates(CStrategyBase& strategy, const ModifyParam& param, bool skipQuoted);

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFYRULES_H_
