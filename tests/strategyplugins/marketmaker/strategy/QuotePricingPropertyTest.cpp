// Over many random options, limits, ticks, spread tables and raw quotes:
// whatever the pricing lets through as a valid order candidate has its buy
// strictly below its sale, both on the option's grid, and its sale at or
// below the limit-up price.
#include <string>

#include <gtest/gtest.h>

#include "RandomPricing.h"
#include "StrategyFixture.h"
#include "log/Logging.h"
#include "strategy/PriceCompare.h"

namespace strategytest {
namespace {

constexpr int kRounds = 20000;
constexpr unsigned kSeed = 20261222;

class StrategyPricingPropertyTest : public StrategyFixture {};

TEST_F(StrategyPricingPropertyTest, ValidCandidatesAreUncrossedAndOnTheGrid) {
  SetLogThreshold(static_cast<int>(LogLevel::kWarn));  // keep the run quiet and quick
  RandomPricing random(kSeed);
  int valid = 0;
  int crossedRaw = 0;
  for (int round = 0; round < kRounds; ++round) {
    random.DrawGridAndSpreads(&param_);
    const DrawnOption option = random.DrawOption(param_);
    const double tick = option.tick;
    const double down = option.down;
    const double up = option.up;
    strategy_.option_info().clear();
    const std::string code =
        AddOption(MakeOption("O1", option.stock_type, "1", option.month_type, 2.5, up, down));
    double buy = random.DrawRawPrice(option);
    double sale = random.DrawRawPrice(option);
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
