// Over many random options, limits, ticks, spread tables and raw quotes:
// whatever the pricing lets through as a valid order candidate has its buy
// strictly below its sale, both on the option's grid, and its sale at or
// below the limit-up price.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "StrategyFixture.h"
#include "log/Logging.h"
#include "strategy/PriceCompare.h"

namespace strategytest {
namespace {

constexpr int kRounds = 20000;
constexpr unsigned kSeed = 20261222;

// True when `price` is a whole number of ticks (to a millionth of a tick).
bool OnGrid(double price, double tick) {
  const double ticks = price / tick;
  return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

class StrategyPricingPropertyTest : public StrategyFixture {};

TEST_F(StrategyPricingPropertyTest, ValidCandidatesAreUncrossedAndOnTheGrid) {
  SetLogThreshold(static_cast<int>(LogLevel::kWarn));  // keep the run quiet and quick
  std::mt19937 random(kSeed);
  const double ticks[] = {0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.2};
  const char* stockTypes[] = {"(", ")", "A"};
  const char* monthTypes[] = {"1", "2", "3", "4", "5", ""};
  std::uniform_int_distribution<int> pickTick(0, 6);
  std::uniform_int_distribution<int> pickStock(0, 2);
  std::uniform_int_distribution<int> pickMonth(0, 5);
  std::uniform_int_distribution<int> limitTicks(1, 3000);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int valid = 0;
  int crossedRaw = 0;
  for (int round = 0; round < kRounds; ++round) {
    param_.dCallMinInterval = ticks[pickTick(random)];
    param_.dPutMinInterval = ticks[pickTick(random)];
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{unit(random) * 0.5, unit(random) * 0.5,
                                                    unit(random) * 0.5, unit(random) * 0.5};
    }
    const char* stockType = stockTypes[pickStock(random)];
    // Limits on the option's grid, as the exchange sets them.
    const double tick = std::string(stockType) == ")" ? param_.dPutMinInterval
                                                        : param_.dCallMinInterval;
    const double down = limitTicks(random) * tick;
    const double up = down + limitTicks(random) * tick;
    strategy_.option_info().clear();
    const std::string code =
        AddOption(MakeOption("O1", stockType, "1", monthTypes[pickMonth(random)], 2.5, up, down));
    // Raw quotes anywhere from below the limit-down to above the limit-up.
    const double span = up - down;
    double buy = down - span * 0.2 + unit(random) * span * 1.4;
    double sale = down - span * 0.2 + unit(random) * span * 1.4;
    if (round % 5 == 0) sale = buy;  // exactly equal raw quotes
    if (buy > sale) ++crossedRaw;

    ASSERT_EQ(0, strategy_.ValidatePrice(sale, buy, code));
    EntrustInfo candidate;
    candidate.iBuyAmount = 1;
    candidate.iSaleAmount = 1;
    candidate.dBuyPrice = buy;
    candidate.dSalePrice = sale;
    if (!candidate.IsEntrustValid()) continue;
    ++valid;
    SCOPED_TRACE(testing::Message() << "round " << round << " tick " << tick << " up " << up
                                    << " down " << down << " buy " << buy << " sale " << sale);
    ASSERT_TRUE(PriceLess(buy, sale));
    ASSERT_TRUE(OnGrid(buy, tick));
    ASSERT_TRUE(OnGrid(sale, tick));
    ASSERT_TRUE(PriceLessOrEqual(sale, up));
  }
  // The run covered what it claims to.
  EXPECT_GT(valid, kRounds / 2);
  EXPECT_GT(crossedRaw, kRounds / 5);
}

}  // namespace
}  // namespace strategytest
