// Over many random candidates priced the way the strategies price them
// (random ticks, limits, spread tables, raw quotes and amounts), the
// requests carry exactly the candidates IsEntrustValid accepts, and every
// order they carry has its buy strictly below its sale, both on the
// option's price grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RandomPricing.h"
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
  RandomPricing random(kSeed);
  int packedTotal = 0;
  int droppedTotal = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    capture_.Clear();
    random.DrawGridAndSpreads(&param_);
    strategy_.option_info().clear();
    strategy_.ClearEntrustLists();
    strategy_.raw_quotes.clear();
    for (int i = 0; i < kOptionsPerRound; ++i) {
      const DrawnOption option = random.DrawOption(param_);
      const std::string code =
          AddOption(MakeOption("O" + std::to_string(i), option.stock_type, "1",
                               option.month_type, 2.5, option.up, option.down));
      const double buy = random.DrawRawPrice(option);
      const double sale = i % 5 == 0 ? buy : random.DrawRawPrice(option);
      strategy_.raw_quotes[code] = {buy, sale};
      EntrustInfo candidate = MakeEntrust(strategy_.option_info()[code], 0.0, 0.0);
      candidate.iBuyAmount = random.DrawAmount();
      candidate.iSaleAmount = random.DrawAmount();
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
