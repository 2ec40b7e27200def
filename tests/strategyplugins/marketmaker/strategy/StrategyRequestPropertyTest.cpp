// Over many random candidates priced the way the strategies price them
// (random ticks, limits, spread tables, raw quotes and amounts), the
// requests carry exactly the candidates IsEntrustValid accepts, and every
// order they carry has its buy strictly below its sale, both on the
// option's price grid.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "RequestTestSupport.h"
#include "log/Logging.h"
#include "strategy/PriceCompare.h"

namespace strategytest {
namespace {

constexpr int kRounds = 1500;
constexpr int kOptionsPerRound = 8;
constexpr unsigned kSeed = 20261222;

// Columns of the prices and the report code in the two packets.
constexpr int kShanghaiCode = 5;
constexpr int kShanghaiPrice = 9;
constexpr int kFuturesCode = 6;
constexpr int kFuturesBuyPrice = 11;
constexpr int kFuturesSalePrice = 12;

// True when `price` is a whole number of ticks (to a millionth of a tick).
bool OnGrid(double price, double tick) {
  const double ticks = price / tick;
  return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

class StrategyRequestPropertyTest : public RequestFixture {
 protected:
  // The tick the grid of option `code` uses.
  double TickOf(const std::string& code) {
    return strategy_.option_info()[code].c_stock_type == ")" ? param_.dPutMinInterval
                                                             : param_.dCallMinInterval;
  }
  // The inter code of the option with report code `reportCode`.
  static std::string CodeOf(const std::string& reportCode) {
    return reportCode.substr(0, reportCode.find('.'));
  }
  void ExpectSound(const std::string& code, double buy, double sale) {
    const double tick = TickOf(code);
    SCOPED_TRACE(testing::Message()
                 << code << " tick " << tick << " buy " << buy << " sale " << sale);
    EXPECT_TRUE(PriceLess(buy, sale));
    EXPECT_TRUE(OnGrid(buy, tick));
    EXPECT_TRUE(OnGrid(sale, tick));
  }
};

TEST_F(StrategyRequestPropertyTest, PackedOrdersAreExactlyTheValidCandidatesAndAreSound) {
  SetLogThreshold(static_cast<int>(LogLevel::kWarn));  // keep the run quiet and quick
  std::mt19937 random(kSeed);
  const double ticks[] = {0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.2};
  const char* stockTypes[] = {"(", ")", "A"};
  const char* monthTypes[] = {"1", "2", "3", "4", "5", ""};
  std::uniform_int_distribution<int> pickTick(0, 6);
  std::uniform_int_distribution<int> pickStock(0, 2);
  std::uniform_int_distribution<int> pickMonth(0, 5);
  std::uniform_int_distribution<int> limitTicks(1, 3000);
  std::uniform_int_distribution<int> amount(-1, 6);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int packedTotal = 0;
  int droppedTotal = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    capture_.Clear();
    param_.dCallMinInterval = ticks[pickTick(random)];
    param_.dPutMinInterval = ticks[pickTick(random)];
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{unit(random) * 0.5, unit(random) * 0.5,
                                                    unit(random) * 0.5, unit(random) * 0.5};
    }
    strategy_.option_info().clear();
    strategy_.ClearEntrustLists();
    strategy_.raw_quotes.clear();
    for (int i = 0; i < kOptionsPerRound; ++i) {
      const char* stockType = stockTypes[pickStock(random)];
      // Limits on the option's grid, as the exchange sets them.
      const double tick =
          std::string(stockType) == ")" ? param_.dPutMinInterval : param_.dCallMinInterval;
      const double down = limitTicks(random) * tick;
      const double up = down + limitTicks(random) * tick;
      const std::string code = AddOption(MakeOption("O" + std::to_string(i), stockType, "1",
                                                    monthTypes[pickMonth(random)], 2.5, up, down));
      // Raw quotes anywhere from below the limit-down to above the limit-up.
      const double span = up - down;
      const double buy = down - span * 0.2 + unit(random) * span * 1.4;
      const double sale = i % 5 == 0 ? buy : down - span * 0.2 + unit(random) * span * 1.4;
      strategy_.raw_quotes[code] = {buy, sale};
      EntrustInfo candidate = MakeEntrust(strategy_.option_info()[code], 0.0, 0.0);
      candidate.iBuyAmount = amount(random);
      candidate.iSaleAmount = amount(random);
      strategy_.sh_entrust()[code] = candidate;
      candidate.c_market_no = "7";
      strategy_.si_entrust()[code] = candidate;
    }
    ASSERT_EQ(0, strategy_.RefreshPrices());
    ASSERT_EQ(0, strategy_.RefreshDirections());

    std::vector<std::string> valid;
    for (const auto& entry : strategy_.sh_entrust()) {
      if (!entry.second.IsEntrustValid()) continue;
      valid.push_back(entry.second.vc_report_code);
      ExpectSound(entry.first, entry.second.dBuyPrice, entry.second.dSalePrice);
    }
    const int expectedResult = valid.empty() ? 100 : 0;

    hostapi::IMessage* shanghai = NewRequest();
    EXPECT_EQ(expectedResult, strategy_.PackShEntrust(shanghai));
    const host::Dataset& shDetail = PacketOf(shanghai).datasets.at(1);
    ASSERT_EQ(2 * valid.size(), shDetail.rows.size());
    for (size_t i = 0; i < valid.size(); ++i) {
      const host::Row& buyRow = shDetail.rows[2 * i];
      const host::Row& saleRow = shDetail.rows[2 * i + 1];
      EXPECT_EQ(valid[i], host::ValueAsText(shDetail, buyRow, kShanghaiCode));
      EXPECT_EQ(valid[i], host::ValueAsText(shDetail, saleRow, kShanghaiCode));
      ExpectSound(CodeOf(valid[i]), host::ValueAsDouble(buyRow, kShanghaiPrice),
                  host::ValueAsDouble(saleRow, kShanghaiPrice));
    }
    Release(shanghai);

    hostapi::IMessage* futures = NewRequest();
    EXPECT_EQ(expectedResult, strategy_.PackSiEntrust(futures));
    const host::Dataset& siDetail = PacketOf(futures).datasets.at(1);
    ASSERT_EQ(valid.size(), siDetail.rows.size());
    for (size_t i = 0; i < valid.size(); ++i) {
      const host::Row& row = siDetail.rows[i];
      EXPECT_EQ(valid[i], host::ValueAsText(siDetail, row, kFuturesCode));
      ExpectSound(CodeOf(valid[i]), host::ValueAsDouble(row, kFuturesBuyPrice),
                  host::ValueAsDouble(row, kFuturesSalePrice));
    }
    Release(futures);

    // One message per dropped candidate on each of the two exchanges.
    const int dropped = kOptionsPerRound - static_cast<int>(valid.size());
    EXPECT_EQ(static_cast<size_t>(2 * dropped), capture_.entries().size());
    packedTotal += static_cast<int>(valid.size());
    droppedTotal += dropped;
  }
  // The run covered what it claims to.
  EXPECT_GT(packedTotal, kRounds * kOptionsPerRound / 4);
  EXPECT_GT(droppedTotal, kRounds * kOptionsPerRound / 4);
}

}  // namespace
}  // namespace strategytest
