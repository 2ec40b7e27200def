/*
 * Draws random pricing inputs that build on one another. DrawGridAndSpreads fills the scheme's
 * ticks, DrawOption takes its tick from that scheme, and DrawRawPrice needs the limits of the
 * option drawn. They share one generator, so adding or moving a call changes the draws after it.
 */
#include "RandomPricing.h"

#include <cmath>
#include <string>

namespace strategytest {

namespace {

// The index distributions in the header have fixed ranges, 0 to 6 for these seven ticks, and must
// change with the tables.
const double kTicks[] = {0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.2};
const char* const kStockTypes[] = {"(", ")", "A"};
const char* const kMonthTypes[] = {"1", "2", "3", "4", "5", ""};

}  // namespace

bool OnGrid(double price, double tick) {
  const double ticks = price / tick;
  return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

void RandomPricing::DrawGridAndSpreads(BaseParam* param) {
  param->dCallMinInterval = kTicks[pick_tick_(random_)];
  param->dPutMinInterval = kTicks[pick_tick_(random_)];
  for (int band = 0; band < kIntervalRatioBandCount; ++band) {
    param->mapIntervalRatio[band] = IntervalRatio{unit_(random_) * 0.5, unit_(random_) * 0.5,
                                                  unit_(random_) * 0.5, unit_(random_) * 0.5};
  }
}

DrawnOption RandomPricing::DrawOption(const BaseParam& param) {
  DrawnOption option;
  option.stock_type = kStockTypes[pick_stock_(random_)];
  // Limits on the option's grid, as the exchange sets them.
  option.tick = std::string(option.stock_type) == ")" ? param.dPutMinInterval
                                                        : param.dCallMinInterval;
  option.down = limit_ticks_(random_) * option.tick;
  option.up = option.down + limit_ticks_(random_) * option.tick;
  option.month_type = kMonthTypes[pick_month_(random_)];
  return option;
}

double RandomPricing::DrawRawPrice(const DrawnOption& option) {
  const double span = option.up - option.down;
  // Limits 1 and 2 give raw quotes from 0.8 up to 2.2.
  return option.down - span * 0.2 + unit_(random_) * span * 1.4;
}

int RandomPricing::DrawAmount() { return amount_(random_); }

}  // namespace strategytest
