/*
 * Builds the unpriced candidates of a quoting cycle and supplies the reference prices from which a
 * strategy's CalcQuotePrice derives its quotes. Both functions work on the strategy passed in and
 * keep no state.
 */
#include "strategy/ModifyRules.h"

#include "log/Logging.h"
#include "strategy/CandidateRules.h"
#include "strategy/PriceCompare.h"
#include "strategy/StrategyCodes.h"

namespace {

const char kTraceReferences[] = "期权内码:";
const char kTraceBuyReference[] = " 买参考价:";
const char kTraceSaleReference[] = " 卖参考价:";

}  // namespace

void GetModifyReferences(CStrategyBase& strategy, const ModifyParam& param, int whenNoPrice,
                         const std::string& code, double* buyReference, double* saleReference) {
  double buy = strategy.GetPrice(code, param.BuyRefrence, kSideBuy);
  double sale = strategy.GetPrice(code, param.SaleRefrence, kSideSale);
  // GetPrice's -1 for a missing quote and its 0 for an unknown kind both fall back here; the
  // fallback may itself be 0 or less.
  if (PriceLessOrEqual(buy, 0.0)) buy = strategy.GetRefPrice(code, whenNoPrice);
  if (PriceLessOrEqual(sale, 0.0)) sale = strategy.GetRefPrice(code, whenNoPrice);
  LOG_DEBUG << kTraceReferences << code << kTraceBuyReference << buy << kTraceSaleReference << sale;
  *buyReference = buy;
  *saleReference = sale;
}

void BuildModifyCandidates(CStrategyBase& strategy, const ModifyParam& param, bool skipQuoted) {
  strategy.ClearEntrustLists();
  for (const auto& entry : strategy.option_info()) {
    const OptionInfo& option = entry.second;
    if (skipQuoted && IsQuotedAlready(strategy.quote_list(), option.vc_inter_code)) continue;
    EntrustInfo* candidate = AddCandidate(strategy, option, param.BuyAmount, param.SaleAmount);
    if (candidate == nullptr) continue;
    // MatchCallToPutList pairs by month type and strike, so the candidate must carry its option's
    // own.
    candidate->c_month_type = option.c_month_type;
    candidate->c_warrant_type = option.c_warrant_type;
    candidate->en_exercise_price = option.en_exercise_price;
  }
}
