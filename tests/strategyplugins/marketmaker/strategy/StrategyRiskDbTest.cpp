// The risk rules in a strategy's cycle over the seeded demo day and the real
// query library: skew of the priced candidates by the loaded positions, the
// hard limit on the net position counting the live orders in tentrusts, and
// the kill switch on unchanged market data, each told to the operator.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbClientTestSupport.h"
#include "EmptyPricingService.h"
#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "message/HostMessage.h"
#include "message/MisuseReport.h"
#include "message/PacketWriter.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "platform/clock.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"
#include "risk/RiskControl.h"

namespace {

using strategytest::EmptyPricing;

constexpr int kHandle = 7;
constexpr double kTick = 0.0001;
constexpr double kCap = 0.0100;

// The host's pricing service answering delta 0.5 and vega 0.1 for every
// asked option (theoretical price 0.105).
class FlatGreeks final : public host::BackendService {
 public:
  int Handle(const host::ServiceCall&, const host::Packet& request,
             host::PacketWriter* reply) override {
    reply->Begin();
    for (const char* column : {"vc_inter_code", "en_delta", "en_gamma", "en_theta", "en_vega",
                               "en_rho", "en_theory_price", "en_vol"}) {
      reply->DeclareColumn(column, column[0] == 'v' ? 'S' : 'D', 255, 4);
    }
    const host::Dataset& rows = request.datasets.at(0);
    for (size_t row = 0; row < rows.rows.size(); ++row) {
      reply->PutText(host::ValueAsText(rows, rows.rows[row], 1).c_str());
      for (double value : {0.5, 0.0, 0.0, 0.1, 0.0, 0.105, 0.2}) reply->PutDouble(value);
    }
    reply->Finish();
    return 0;
  }
};

// One book for every option; Move() changes it.
class MovingQuotes final : public IQuoteSource {
 public:
  MovingQuotes() {
    quote_.en_buyprice[0] = 0.09;
    quote_.en_saleprice[0] = 0.12;
  }
  int Refresh(const std::map<std::string, std::string>&) override { return kResultOk; }
  const QuoteRecord* FindQuote(const std::string&) const override { return &quote_; }
  void Move() { quote_.en_last_price += 0.0001; }

 private:
  QuoteRecord quote_;
};

// Quotes 0.1000 / 0.1100, one contract a side, for every loaded option of
// the market, priced through the base (so through its risk rules).
class QuotingStrategy final : public CStrategyBase {
 public:
  ~QuotingStrategy() = default;
  int CalcQuotePrice(double& buy, double& sale, const std::string& code) override {
    buy = 0.1000;
    sale = 0.1100;
    return ValidatePrice(sale, buy, code);
  }
  int GetEntrustDirection(std::string& buy, std::string& sale, const std::string&) override {
    buy = kDirectionBuyOpen;
    sale = kDirectionSaleOpen;
    return kResultOk;
  }
  int PrepareEntrustList() override {
    ClearEntrustLists();
    for (const auto& entry : m_mapOptionInfo) {
      const OptionInfo& option = entry.second;
      if (option.c_market_no != kMarketNoShanghai) continue;
      EntrustInfo& entrust = m_mapShEntrust[entry.first];
      entrust.vc_inter_code = option.vc_inter_code;
      entrust.vc_report_code = option.vc_report_code;
      entrust.c_market_no = option.c_market_no;
      entrust.iBuyAmount = 1;
      entrust.iSaleAmount = 1;
    }
    RefreshPrices();
    RefreshDirections();
    return kResultOk;
  }
};

class StrategyRiskDbTest : public dbclienttest::DbClientTest {
 protected:
  void SetUp() override {
    DbClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(nullptr, client_ = InstallDemoDayClient());
    ASSERT_TRUE(registry_.Register(5016, greeks_ ? std::unique_ptr<host::BackendService>(
                                                       std::make_unique<FlatGreeks>())
                                                 : std::make_unique<EmptyPricing>()));
    param_.dCallMinInterval = kTick;
    param_.dPutMinInterval = kTick;
    param_.szFundId = "1";
    param_.szAssetId = "11";
    param_.szOperatorNo = "1";
    param_.szMarketNo = kMarketNoShanghai;
    param_.szSchemaId = "102";
    param_.szCombiId = "1001";
    param_.iRunStrategy = kRunStrategyPriceModify;
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{kCap, kCap, kCap, kCap};
    }
    previous_clock_ = platform::SetClockForTesting(&clock_);
  }
  void TearDown() override {
    platform::SetClockForTesting(previous_clock_);
    DbClientTest::TearDown();
    EXPECT_EQ(service_.created(), service_.destroyed());
  }

  void Start(const std::string& text) {
    strategy_.Init(text, &param_, &service_, kHandle);
    strategy_.SetQuoteSource(&quotes_);
  }

  // One Shanghai build; the order rows by option report code, each "B" or
  // "S" for its buy and sale rows.
  int Build(std::map<std::string, std::string>* rows) {
    hostapi::IMessage* request = service_.NewMessage(hostapi::kPluginMessageKind);
    const int result = strategy_.GetEntrustInParam(request);
    const host::Packet& packet = static_cast<host::HostMessage*>(request)->request();
    if (rows != nullptr && packet.datasets.size() == 2) {
      for (const auto& row : packet.datasets[1].rows) {
        const std::string direction = host::ValueAsText(packet.datasets[1], row, 4);
        (*rows)[host::ValueAsText(packet.datasets[1], row, 5)] += direction == kDirectionBuyOpen ? "B" : "S";
      }
    }
    request->ReleaseBuffer(request->TakeBuffer());
    request->Destroy();
    return result;
  }

  int EntriesWith(const std::string& text) const {
    int count = 0;
    for (const dbclienttest::HostEntry& entry : host_->entries()) {
      count += entry.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  int NetOf(const std::string& code) {
    const PositionInfo& p = strategy_.positions()[code];
    return p.l_long_current_amount - p.l_short_current_amount;
  }

  // A live buy order of `amount` contracts of `code` in the scheme's combi.
  void AddLiveBuy(const std::string& code, const std::string& reportCode, int amount) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(DatabasePath().c_str(), &db));
    const std::string sql =
        "insert into tentrusts (l_date, l_entrust_time, vc_inter_code, vc_report_code, "
        "c_market_no, l_basecombi_id, c_entrust_direction, en_entrust_price, l_entrust_amount, "
        "c_entrust_status) values (20260105, 93000, '" +
        code + "', '" + reportCode + "', '1', 1001, 'V', 0.1, " + std::to_string(amount) +
        ", '2')";
    char* error = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error))
        << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  bool greeks_ = false;  // FlatGreeks instead of no answer
  dbclienttest::ScopedVariable now_{"VEXA_QRYDLL_NOW", "2026-01-05 09:30:10"};
  CQrySQL* client_ = nullptr;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  BaseParam param_;
  MovingQuotes quotes_;
  QuotingStrategy strategy_;
  platform::ManualClock clock_{1767576600};
  platform::Clock* previous_clock_ = nullptr;
};

TEST_F(StrategyRiskDbTest, ALongPositionLowersBothQuotesByTheShareOnTheGridWithinTheCap) {
  // A tenth of the cap per contract, at most the whole cap.
  Start("<RiskSkewShare>0.1</RiskSkewShare>");
  ASSERT_EQ(kResultOk, Build(nullptr));
  int skewed = 0;
  for (const auto& entry : strategy_.sh_entrust()) {
    const EntrustInfo& e = entry.second;
    const int net = NetOf(entry.first);
    SCOPED_TRACE(entry.first + " net " + std::to_string(net));
    // The demo day holds 20 long and 10 short of one option (net 10: the
    // whole cap) and 8 long of another (net 8: 0.8 of it).
    const double shift = net == 10 ? -0.0100 : net == 8 ? -0.0080 : 0.0;
    skewed += shift != 0.0 ? 1 : 0;
    EXPECT_NEAR(0.1000 + shift, e.dBuyPrice, 1e-9);
    EXPECT_NEAR(0.1100 + shift, e.dSalePrice, 1e-9);
    EXPECT_LE(e.dSalePrice - e.dBuyPrice, kCap + 1e-9);
    EXPECT_NEAR(0.0, std::remainder(e.dBuyPrice, kTick), 1e-9);
    EXPECT_NEAR(0.0, std::remainder(e.dSalePrice, kTick), 1e-9);
  }
  EXPECT_GE(skewed, 2);
}

TEST_F(StrategyRiskDbTest, WithoutRiskTagsTheQuotesAreTheStrategysOwn) {
  Start("<BuyAmount>1</BuyAmount>");
  EXPECT_EQ(nullptr, strategy_.risk());
  ASSERT_EQ(kResultOk, Build(nullptr));
  for (const auto& entry : strategy_.sh_entrust()) {
    EXPECT_NEAR(0.1000, entry.second.dBuyPrice, 1e-9);
    EXPECT_NEAR(0.1100, entry.second.dSalePrice, 1e-9);
  }
}

TEST_F(StrategyRiskDbTest, ALimitReachedSendsOnlyTheReducingSideCountingLiveOrders) {
  Start("<RiskPositionLimit>10</RiskPositionLimit>");
  // Find the two held options first (a build without live orders).
  std::map<std::string, std::string> rows;
  ASSERT_EQ(kResultOk, Build(&rows));
  std::string atLimit;
  std::string nearLimit;
  std::string nearLimitReport;
  for (const auto& entry : strategy_.option_info()) {
    const std::string& report = entry.second.vc_report_code;
    if (entry.second.c_market_no != kMarketNoShanghai) continue;
    const int net = NetOf(entry.first);
    if (net == 10) {
      atLimit = report;
      EXPECT_EQ("S", rows[report]);  // a buy would make it 11
    } else if (net == 8) {
      nearLimit = entry.first;
      nearLimitReport = report;
      EXPECT_EQ("BS", rows[report]);  // 9 fits
    } else {
      EXPECT_EQ("BS", rows[report]) << report;
    }
  }
  ASSERT_FALSE(atLimit.empty());
  ASSERT_FALSE(nearLimit.empty());
  EXPECT_EQ(1, EntriesWith("期权：" + atLimit + "净持仓达到限额，只报减少敞口的一方"));

  // Two contracts bought and still live: 8 + 2 + 1 would pass 10.
  AddLiveBuy(nearLimit, nearLimitReport, 2);
  rows.clear();
  ASSERT_EQ(kResultOk, Build(&rows));
  EXPECT_EQ("S", rows[atLimit]);
  EXPECT_EQ("S", rows[nearLimitReport]);
  // Each limit told once, the first one not again.
  EXPECT_EQ(1, EntriesWith("期权：" + atLimit + "净持仓达到限额"));
  EXPECT_EQ(1, EntriesWith("期权：" + nearLimitReport + "净持仓达到限额"));
}

TEST_F(StrategyRiskDbTest, TheLimitCountsFromTheDaysStartWhenSet) {
  Start("<RiskPositionLimit>1</RiskPositionLimit><RiskPositionFromStart>1</RiskPositionFromStart>");
  std::map<std::string, std::string> rows;
  ASSERT_EQ(kResultOk, Build(&rows));
  // The seeded positions are the day's start: every option quotes both sides.
  for (const auto& entry : rows) EXPECT_EQ("BS", entry.second) << entry.first;
  EXPECT_EQ(0, EntriesWith("达到限额"));
}

TEST_F(StrategyRiskDbTest, SkewFromTheDaysStartLeavesTheFirstCyclesQuotes) {
  Start("<RiskSkewShare>0.1</RiskSkewShare><RiskPositionFromStart>1</RiskPositionFromStart>");
  ASSERT_EQ(kResultOk, Build(nullptr));
  for (const auto& entry : strategy_.sh_entrust()) {
    SCOPED_TRACE(entry.first);
    EXPECT_NEAR(0.1000, entry.second.dBuyPrice, 1e-9);
    EXPECT_NEAR(0.1100, entry.second.dSalePrice, 1e-9);
  }
}

TEST_F(StrategyRiskDbTest, UnchangedMarketDataStopsTheSchemeAndAChangeResumesIt) {
  Start("<RiskStaleSeconds>5</RiskStaleSeconds>");
  ASSERT_EQ(kResultOk, Build(nullptr));
  clock_.AdvanceSeconds(4);
  ASSERT_EQ(kResultOk, Build(nullptr));
  clock_.AdvanceSeconds(1);
  std::map<std::string, std::string> rows;
  EXPECT_EQ(kResultNothingToDo, Build(&rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(strategy_.risk()->stopped());
  EXPECT_EQ(1, EntriesWith("行情中断或长时间未更新，停止报单并撤销挂单"));
  clock_.AdvanceSeconds(1);
  EXPECT_EQ(kResultNothingToDo, Build(nullptr));
  EXPECT_EQ(1, EntriesWith("行情中断或长时间未更新"));
  quotes_.Move();
  EXPECT_EQ(kResultOk, Build(nullptr));
  EXPECT_FALSE(strategy_.risk()->stopped());
  EXPECT_EQ(1, EntriesWith("停止报单的原因已消除，恢复报单"));
}

class StrategyRiskGreeksDbTest : public StrategyRiskDbTest {
 protected:
  StrategyRiskGreeksDbTest() { greeks_ = true; }
};

TEST_F(StrategyRiskGreeksDbTest, NetDeltaOfTheUnderlyingAdmitsBuysInOrderThenOnlySales) {
  // Net delta 0.5 x (10 + 8) = 9 from the demo day's positions: two more
  // one-contract buys reach the limit of 10, every sale reduces it.
  Start("<RiskDeltaLimit>10</RiskDeltaLimit>");
  std::map<std::string, std::string> rows;
  ASSERT_EQ(kResultOk, Build(&rows));
  ASSERT_GT(rows.size(), 3u);
  int buys = 0;
  for (const auto& entry : rows) {
    EXPECT_NE(std::string::npos, entry.second.find('S')) << entry.first;
    buys += entry.second.find('B') != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(2, buys);
  EXPECT_EQ(1, EntriesWith("净Delta达到限额，只报减少敞口的一方"));
  EXPECT_EQ(1, EntriesWith("标的："));
}

TEST_F(StrategyRiskDbTest, FaultySettingsStopTheSchemeAndNameTheSetting) {
  Start("<RiskPositionLimit>ten</RiskPositionLimit>");
  EXPECT_EQ(kResultNothingToDo, Build(nullptr));
  EXPECT_EQ(kResultNothingToDo, Build(nullptr));
  EXPECT_EQ(1, EntriesWith("风控参数无效，方案不报单：RiskPositionLimit=ten"));
}

}  // namespace
