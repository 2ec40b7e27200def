// Quote pricing of CStrategyBase: limit prices, crossing, maximum spread,
// the price grid and the distance from the opposite best price.  Every
// comparison is a tolerance comparison (PriceCompare.h).
#include <cmath>
#include <string>

#include "common/ResultCodes.h"
#include "log/Logging.h"
#include "strategy/PriceCompare.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"

namespace {

const char kOptionMissing[] = "找不到期权信息，期权内码:";
const char kTraceBefore[] = " before 委托买价格:";
const char kTraceAfter[] = " after 委托买价格:";
const char kTraceSale[] = "委托卖价格:";
const char kTraceUpLimit[] = "涨停价:";
const char kTraceDownLimit[] = "跌停价";
const char kTraceBuyBelowDown[] = "委托买价低于跌停价, 使用跌停价委托";
const char kTraceSaleAboveUp[] = "委托卖价超过涨停价，使用涨停价委托";
const char kTraceCrossed[] = "买价大于等于卖价";
const char kTraceSpread[] = "当前买卖价差";
const char kTraceMaxSpread[] = "最大买卖价差";
const char kTraceGridBefore[] = "控制小数位数前 dBuyValue =";
const char kTraceGridSaleValue[] = "dSaleValue = ";
const char kTraceGridBuyEx[] = ",dBuyPriceEx = ";
const char kTraceGridSaleEx[] = ",dSalePriceEx = ";
const char kTraceGridBuy[] = ",dBuyPrice = ";
const char kTraceGridSale[] = ",dSalePrice = ";
const char kTraceGridInterval[] = ",dMinInterval = ";
const char kTraceGridAfter[] = "控制小数位数后 dBuyPrice =";
const char kTraceGridAfterSale[] = " dSalePrice =";
const char kTraceGridAtLimit[] = "卖价已在涨停价，买价下调一个最小价位";

// How many ticks PreventExecution keeps from the opposite best price.
constexpr double kExecutionTicks = 3.0;

// Lower bounds of the price bands 1 to 5 of the maximum-spread table.
constexpr double kBandBounds[] = {10.0, 20.0, 50.0, 100.0, 250.0};

// The tick of rule A: calls and puts by c_stock_type, 0 for anything else.
double TickByRuleA(const OptionInfo& option, const BaseParam& param) {
  if (option.c_stock_type == kStockTypeCall) return param.dCallMinInterval;
  if (option.c_stock_type == kStockTypePut) return param.dPutMinInterval;
  return 0.0;
}

// The tick of rule B: puts by c_stock_type, the call tick for anything else.
double TickByRuleB(const OptionInfo& option, const BaseParam& param) {
  return option.c_stock_type == kStockTypePut ? param.dPutMinInterval : param.dCallMinInterval;
}

// The band of `price`: a price within the tolerance below a bound is
// already in the band above it.
int PriceBand(double price) {
  int band = 0;
  for (double bound : kBandBounds) {
    if (PriceLess(price, bound)) break;
    ++band;
  }
  return band;
}

}  // namespace

double CStrategyBase::GetMaxSpread(const std::string& monthType, double price) {
  const auto it = m_baseParam->mapIntervalRatio.find(PriceBand(price));
  if (it == m_baseParam->mapIntervalRatio.end()) return 0.0;
  const IntervalRatio& ratio = it->second;
  if (monthType == kMonthTypeThisMonth) return ratio.dIntervalRatioThisMonth;
  if (monthType == kMonthTypeNextMonth) return ratio.dIntervalRatioNextMonth;
  if (monthType == kMonthTypeThisSeason) return ratio.dIntervalRatioThisSeason;
  if (monthType == kMonthTypeNextSeason) return ratio.dIntervalRatioNextSeason;
  return 0.0;
}

int CStrategyBase::ValidatePrice(double& dSalePrice, double& dBuyPrice, const std::string& code) {
  const OptionInfo* option = FindOption(code);
  if (option == nullptr) {
    LOG_ERROR << kOptionMissing << code;
    return kResultFailed;
  }
  LOG_DEBUG << kTraceBefore << dBuyPrice << kTraceSale << dSalePrice << kTraceUpLimit
            << option->en_uplimited_price << kTraceDownLimit << option->en_downlimited_price;
  if (PriceLess(dBuyPrice, option->en_downlimited_price)) {
    dBuyPrice = option->en_downlimited_price;
    LOG_DEBUG << kTraceBuyBelowDown;
  }
  if (PriceGreater(dSalePrice, option->en_uplimited_price)) {
    dSalePrice = option->en_uplimited_price;
    LOG_DEBUG << kTraceSaleAboveUp;
  }
  const double maxSpread = GetMaxSpread(option->c_month_type, dBuyPrice);
  // Measured before the crossing is undone: a crossed pair is never capped.
  const double spread = dSalePrice - dBuyPrice;
  const double interval = TickByRuleA(*option, *m_baseParam);
  if (PriceGreaterOrEqual(dBuyPrice, dSalePrice)) {
    UncrossInsideLimits(*option, interval, dBuyPrice, dSalePrice);
    LOG_DEBUG << kTraceCrossed;
  }
  LOG_DEBUG << kTraceSpread << spread << kTraceMaxSpread << maxSpread;
  if (PriceGreater(spread, maxSpread)) dSalePrice = dBuyPrice + maxSpread;
  GetPriceByInterval(code, dBuyPrice, dSalePrice);
  LOG_DEBUG << kTraceAfter << dBuyPrice << kTraceSale << dSalePrice << kTraceUpLimit
            << option->en_uplimited_price << kTraceDownLimit << option->en_downlimited_price;
  return kResultOk;
}

int CStrategyBase::GetPriceByInterval(const std::string& code, double& dBuyPrice,
                                      double& dSalePrice) {
  const OptionInfo* option = FindOption(code);
  if (option == nullptr) return kResultFailed;
  const double interval = TickByRuleB(*option, *m_baseParam);
  const double dBuyValue = GuardedDivide(dBuyPrice, interval);
  const double dSaleValue = GuardedDivide(dSalePrice, interval);
  const double dBuyPriceEx = std::round(dBuyValue) * interval;
  const double dSalePriceEx = std::round(dSaleValue) * interval;
  LOG_DEBUG << kTraceGridBefore << dBuyValue << kTraceGridSaleValue << dSaleValue
            << kTraceGridBuyEx << dBuyPriceEx << kTraceGridSaleEx << dSalePriceEx
            << kTraceGridBuy << dBuyPrice << kTraceGridSale << dSalePrice << kTraceGridInterval
            << interval;
  // The buy goes up to the grid, the sale down to it.
  dBuyPrice = PriceGreater(dBuyPrice, dBuyPriceEx) ? dBuyPriceEx + interval : dBuyPriceEx;
  dSalePrice = PriceGreater(dSalePriceEx, dSalePrice) ? dSalePriceEx - interval : dSalePriceEx;
  // A pair the grid left equal or crossed would trade with itself: reopen
  // it by one tick above the buy, or, where that would pass the limit-up
  // price, by one tick below the sale.
  if (PriceGreaterOrEqual(dBuyPrice, dSalePrice)) {
    if (PriceGreater(dBuyPrice + interval, option->en_uplimited_price)) {
      dBuyPrice = dSalePrice - interval;
      LOG_DEBUG << kTraceGridAtLimit;
    } else {
      dSalePrice = dBuyPrice + interval;
    }
  }
  LOG_DEBUG << kTraceGridAfter << dBuyPrice << kTraceGridAfterSale << dSalePrice;
  return kResultOk;
}

void CStrategyBase::PreventExecution(double& dBuyPrice, double& dSalePrice,
                                     const std::string& code) {
  const double bid1 = GetPrice(code, kPriceKindLevel1, kSideBuy);
  const double ask1 = GetPrice(code, kPriceKindLevel1, kSideSale);
  const OptionInfo* option = FindOption(code);
  const double interval = option != nullptr ? TickByRuleA(*option, *m_baseParam) : 0.0;
  if (PriceGreaterOrEqual(dBuyPrice, ask1)) dBuyPrice = ask1 - kExecutionTicks * interval;
  if (PriceLessOrEqual(dSalePrice, bid1)) dSalePrice = bid1 + kExecutionTicks * interval;
}

namespace {

const char kTraceSaleBelowDown[] = "委托卖价低于跌停价，使用跌停价委托";

}  // namespace

// A buy above the limit-up price needs nothing here: the sale is at most
// the limit-up price, so the buy ends below it.  A sale below the limit-down
// price always comes crossed (the buy was raised to that price), and both
// would be refused by the exchange ("委托价格超出当日涨跌停价格").  A sale
// at or below 0 is no price at all (a missing quote): it is left, and the
// order is not placed.
void CStrategyBase::UncrossInsideLimits(const OptionInfo& option, double interval,
                                        double& dBuyPrice, double& dSalePrice) {
  const double down = option.en_downlimited_price;
  if (PriceGreater(dSalePrice, 0.0) && PriceLess(dSalePrice, down)) {
    dSalePrice = down;
    LOG_DEBUG << kTraceSaleBelowDown;
  }
  if (PriceGreaterOrEqual(dSalePrice, down) && PriceLess(dSalePrice - interval, down)) {
    dBuyPrice = dSalePrice;
    dSalePrice = dBuyPrice + interval;
  } else {
    dBuyPrice = dSalePrice - interval;
  }
}
