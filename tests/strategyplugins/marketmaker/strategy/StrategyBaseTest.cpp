// The strategy base: price accessors, closable amounts, the shared steps of
// the entrust lists, and the loading steps from real result documents and
// the host stand-in's pricing service.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StrategyFixture.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "message/PacketWriter.h"
#include "recordset/RecordSet.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

constexpr double kTick = 1e-9;

class StrategyBaseTest : public StrategyFixture {
 protected:
  // Gives the option five price levels, bids 0.11 down to 0.07 and asks 0.21 up to 0.25, with 0.15
  // as the close and 0.16 as the last price. The values all differ, so a price read from the wrong
  // field or level shows up.
  void AddQuotedOption() {
    AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.01));
    QuoteRecord& quote = quotes_.Add("O1.SH", 0.11, 0.21);
    for (int level = 1; level < 5; ++level) {
      quote.en_buyprice[level] = 0.11 - level * 0.01;
      quote.en_saleprice[level] = 0.21 + level * 0.01;
    }
    quote.en_yesterday_close_price = 0.15;
    quote.en_last_price = 0.16;
  }
};

TEST_F(StrategyBaseTest, GetPriceByKindAndSide) {
  AddQuotedOption();
  strategy_.theory_prices()["O1"].en_theory_price = 0.155;
  struct Case {
    int kind;
    int side;
    double price;
  };
  // Kinds 1 to 5 pick a level, counted from one: kind 3 on side 0 reads bid index 2, 0.11 - 0.02 =
  // 0.09. Sides 0 and 1 read the bids, 2 and 3 the asks, and side 4 gives zero. Kinds 6, 7 and 8
  // are the theory, close and last price whatever the side, and other kinds give zero.
  const Case cases[] = {
      {1, 0, 0.11}, {1, 1, 0.11}, {1, 2, 0.21}, {1, 3, 0.21}, {3, 0, 0.09}, {5, 2, 0.25},
      {5, 3, 0.25}, {2, 4, 0.0},  {6, 0, 0.155}, {6, 2, 0.155}, {7, 0, 0.15}, {7, 3, 0.15},
      {8, 2, 0.16}, {0, 0, 0.0},  {9, 0, 0.0},  {-1, 2, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side);
    EXPECT_NEAR(c.price, strategy_.GetPrice("O1", c.kind, c.side), kTick);
  }
  // A missing theory price is zero and makes no host entry, unlike a missing quote.
  strategy_.theory_prices().clear();
  EXPECT_DOUBLE_EQ(0.0, strategy_.GetPrice("O1", kPriceKindTheory, kSideBuy));
  EXPECT_TRUE(capture_.entries().empty());
}

// Zero and -1 mean different things to a caller: zero comes back silently for an option that isn't
// known, -1 with a host entry for a known option without a quote.
TEST_F(StrategyBaseTest, GetPriceOfAnUnknownOptionIsZeroAndOfAMissingQuoteMinusOne) {
  EXPECT_DOUBLE_EQ(0.0, strategy_.GetPrice("NOPE", 1, 0));
  EXPECT_TRUE(capture_.entries().empty());
  AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.01));
  strategy_.theory_prices()["O1"].en_theory_price = 0.155;
  // The quote is read before the kind is looked at, so even the theory price, which is there, and
  // the unused kind 9 end in -1.
  EXPECT_DOUBLE_EQ(-1.0, strategy_.GetPrice("O1", kPriceKindTheory, kSideBuy));
  EXPECT_DOUBLE_EQ(-1.0, strategy_.GetPrice("O1", 9, kSideBuy));
  ASSERT_EQ(2u, capture_.entries().size());
  EXPECT_EQ("行情读取失败", capture_.entries()[0].title);
  EXPECT_EQ("证券代码：O1.SH，行情读取失败", capture_.entries()[0].message);
}

TEST_F(StrategyBaseTest, GetRefPriceFallsBackWhenThePreferredPriceIsZero) {
  AddQuotedOption();
  struct Case {
    const char* name;
    int type;
    double theory;
    double close;
    double expected;
  };
  // Type 1 prefers the theory price and type 2 the close, each falling back to the other when its
  // own is zero. A theory price of 5e-10 is within tolerance of zero, so the close of 0.15 is
  // used. Other types give zero.
  const Case cases[] = {
      {"theory first", 1, 0.155, 0.15, 0.155},
      {"theory zero by tolerance", 1, 5e-10, 0.15, 0.15},
      {"close first", 2, 0.155, 0.15, 0.15},
      {"close zero", 2, 0.155, 0.0, 0.155},
      {"other type", 3, 0.155, 0.15, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strategy_.theory_prices()["O1"].en_theory_price = c.theory;
    quotes_.Add("O1.SH", 0.11, 0.21).en_yesterday_close_price = c.close;
    EXPECT_NEAR(c.expected, strategy_.GetRefPrice("O1", c.type), kTick);
  }
}

// Closing by buying uses up a short position and closing by selling a long one, so type 1 reads
// the short amount of 10 and type 3 the long amount of 7. The current amounts are ten times
// larger, so reading them by mistake would show.
TEST_F(StrategyBaseTest, EnableAmountByClosingType) {
  PositionInfo& position = strategy_.positions()["O1"];
  position.l_long_enable_amount = 7;
  position.l_short_enable_amount = 10;
  position.l_long_current_amount = 70;
  position.l_short_current_amount = 100;
  struct Case {
    const char* code;
    int type;
    int amount;
  };
  const Case cases[] = {{"O1", 1, 10}, {"O1", 3, 7}, {"O1", 2, 0}, {"O1", 0, 0}, {"O2", 1, 0}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, which shows that the amount is written even when the type
    // or the code has no match.
    int amount = -5;
    EXPECT_EQ(0, strategy_.GetEnableAmount(c.code, c.type, amount));
    EXPECT_EQ(c.amount, amount) << c.code << " type " << c.type;
  }
  // The whole closable amount may be closed, but not one more. For a code without a position the
  // limit is zero, so closing 0 is still possible.
  EXPECT_TRUE(strategy_.CanClose(10, "O1", kCloseByBuy));
  EXPECT_FALSE(strategy_.CanClose(11, "O1", kCloseByBuy));
  EXPECT_TRUE(strategy_.CanClose(7, "O1", kCloseBySale));
  EXPECT_TRUE(strategy_.CanClose(0, "O2", kCloseBySale));
  EXPECT_FALSE(strategy_.CanClose(1, "O2", kCloseBySale));
}

// Prices the lists in the order sh, sz, si, and by code within each list, so S1 comes before S2
// although S2 was added first. The market data is refreshed once for the whole walk, not once per
// option.
TEST_F(StrategyBaseTest, RefreshPricesWalksTheThreeListsInOrderAndValidates) {
  for (const char* code : {"S2", "S1", "Z1", "F1"}) {
    const OptionInfo option = MakeOption(code, "(", "1", "1", 2.5, 3.0, 0.01);
    AddOption(option);
    strategy_.raw_quotes[code] = {0.12341, 0.12369};
    EntrustInfoMap& list = code[0] == 'S'   ? strategy_.sh_entrust()
                           : code[0] == 'Z' ? strategy_.sz_entrust()
                                            : strategy_.si_entrust();
    list[code] = MakeEntrust(option, 0.0, 0.0);
  }
  // This entry has raw quotes but no option, so ValidatePrice gives -1 for it. RefreshPrices still
  // returns 0 and leaves the pair as it was written, even though 0.5 / 0.4 is crossed.
  strategy_.si_entrust()["UNKNOWN"].vc_inter_code = "UNKNOWN";
  strategy_.raw_quotes["UNKNOWN"] = {0.5, 0.4};
  EXPECT_EQ(0, strategy_.RefreshPrices());
  const std::vector<std::string> order = {"S1", "S2", "Z1", "F1", "UNKNOWN"};
  EXPECT_EQ(order, strategy_.priced);
  EXPECT_EQ(1, quotes_.refreshes);
  EXPECT_EQ(strategy_.report_market(), quotes_.last_request);
  // Shows that validation ran after pricing: on the call grid the raw 0.12341 rounds up and
  // 0.12369 rounds down.
  EXPECT_NEAR(0.1235, strategy_.sh_entrust()["S1"].dBuyPrice, kTick);
  EXPECT_NEAR(0.1236, strategy_.sh_entrust()["S1"].dSalePrice, kTick);
  EXPECT_NEAR(0.1235, strategy_.si_entrust()["F1"].dBuyPrice, kTick);
  // An option without OptionInfo keeps the quotes CalcQuotePrice wrote.
  EXPECT_DOUBLE_EQ(0.5, strategy_.si_entrust()["UNKNOWN"].dBuyPrice);
  EXPECT_DOUBLE_EQ(0.4, strategy_.si_entrust()["UNKNOWN"].dSalePrice);
}

// A side closes only when the position covers the amount the strategy asks for: 10 is enough here
// and 9 is not. So A buys to close its short position (Y) but sells to open (X), while B buys to
// open (V) and sells to close (W).
TEST_F(StrategyBaseTest, RefreshDirectionsStartsFromOpeningAndAsksTheStrategy) {
  strategy_.sh_entrust()["A"];
  strategy_.sz_entrust()["B"];
  strategy_.positions()["A"].l_short_enable_amount = 10;
  strategy_.positions()["A"].l_long_enable_amount = 9;
  strategy_.positions()["B"].l_long_enable_amount = 10;
  EXPECT_EQ(0, strategy_.RefreshDirections());
  EXPECT_EQ("Y", strategy_.sh_entrust()["A"].szBuyDirection);
  EXPECT_EQ("X", strategy_.sh_entrust()["A"].szSaleDirection);
  EXPECT_EQ("V", strategy_.sz_entrust()["B"].szBuyDirection);
  EXPECT_EQ("W", strategy_.sz_entrust()["B"].szSaleDirection);
}

TEST_F(StrategyBaseTest, ClearEntrustListsEmptiesEveryList) {
  strategy_.sh_entrust()["A"];
  strategy_.sz_entrust()["B"];
  // The sequence holds pointers into the si list, so both have to be emptied together; a sequence
  // left behind would point at destroyed records.
  strategy_.si_seq_entrust()[1] = &strategy_.si_entrust()["C"];
  strategy_.ClearEntrustLists();
  EXPECT_TRUE(strategy_.sh_entrust().empty());
  EXPECT_TRUE(strategy_.sz_entrust().empty());
  EXPECT_TRUE(strategy_.si_entrust().empty());
  EXPECT_TRUE(strategy_.si_seq_entrust().empty());
}

TEST(StrategyEntrustInfoTest, ValidOnlyWithBothPricesAndAmountsAboveZero) {
  struct Case {
    double buy;
    double sale;
    int buyAmount;
    int saleAmount;
    bool valid;
  };
  // Prices are compared with zero by tolerance, so 5e-10 counts as no price and 2e-9 as one. The
  // last case has equal prices and is still valid: this check doesn't look at crossing, which is
  // left to the pricing steps.
  const Case cases[] = {
      {0.1, 0.2, 1, 1, true},       {0.0, 0.2, 1, 1, false},  {0.1, 0.0, 1, 1, false},
      {5e-10, 0.2, 1, 1, false},    {0.1, -0.2, 1, 1, false}, {0.1, 0.2, 0, 1, false},
      {0.1, 0.2, 1, 0, false},      {0.1, 0.2, -1, 1, false}, {2e-9, 2e-9, 1, 1, true},
  };
  for (const Case& c : cases) {
    EntrustInfo entrust;
    entrust.dBuyPrice = c.buy;
    entrust.dSalePrice = c.sale;
    entrust.iBuyAmount = c.buyAmount;
    entrust.iSaleAmount = c.saleAmount;
    EXPECT_EQ(c.valid, entrust.IsEntrustValid())
        << c.buy << " " << c.sale << " " << c.buyAmount << " " << c.saleAmount;
  }
}

// The option statement's result document, columns in upper case as the
// database names them.
const char kOptionDocument[] =
    "<root><METADATA>"
    "<c attrname=\"VC_INTER_CODE\" fieldtype=\"1\" WIDTH=\"20\"/>"
    "<c attrname=\"VC_REPORT_CODE\" fieldtype=\"1\" WIDTH=\"20\"/>"
    "<c attrname=\"C_MARKET_NO\" fieldtype=\"1\" WIDTH=\"1\"/>"
    "<c attrname=\"C_STOCK_TYPE\" fieldtype=\"1\" WIDTH=\"1\"/>"
    "<c attrname=\"C_MONTH_TYPE\" fieldtype=\"1\" WIDTH=\"1\"/>"
    "<c attrname=\"EN_UPLIMITED_PRICE\" fieldtype=\"2\" WIDTH=\"20\"/>"
    "<c attrname=\"EN_DOWNLIMITED_PRICE\" fieldtype=\"2\" WIDTH=\"20\"/>"
    "<c attrname=\"EN_EXERCISE_PRICE\" fieldtype=\"2\" WIDTH=\"20\"/>"
    "<c attrname=\"C_WARRANT_TYPE\" fieldtype=\"1\" WIDTH=\"1\"/>"
    "</METADATA><ROWDATA>"
    "<r a=\"1000001\" b=\"10002345\" c=\"1\" d=\"(\" e=\"1\" f=\"0.3155\" g=\"0.0001\" "
    "h=\"2.5\" i=\"1\"/>"
    "<r a=\"1000002\" b=\"90000123\" c=\"2\" d=\")\" e=\"3\" f=\"1.2\" g=\"0.0005\" "
    "h=\"2.45\" i=\"2\"/>"
    "</ROWDATA></root>";

// Both maps start with an old entry to show that loading replaces them and doesn't merge. A row's
// attributes a, b, c and so on belong to the columns in the order of the metadata, so the second
// row's g is its limit-down of 0.0005.
TEST_F(StrategyBaseTest, FillOptionInfoReplacesOptionsAndReportMarkets) {
  strategy_.option_info()["OLD"].vc_inter_code = "OLD";
  strategy_.report_market()["OLD.SH"] = "1";
  CRecordSet rs;
  ASSERT_EQ(0, rs.LoadFromXml(kOptionDocument));
  strategy_.FillOptionInfo(&rs);
  // Counted before the lookup below, because operator[] would add a missing code and hide the
  // loss.
  ASSERT_EQ(2u, strategy_.option_info().size());
  const OptionInfo& put = strategy_.option_info()["1000002"];
  EXPECT_EQ("1000002", put.vc_inter_code);
  EXPECT_EQ("90000123", put.vc_report_code);
  EXPECT_EQ("2", put.c_market_no);
  EXPECT_EQ(")", put.c_stock_type);
  EXPECT_EQ("3", put.c_month_type);
  EXPECT_EQ("2", put.c_warrant_type);
  EXPECT_DOUBLE_EQ(1.2, put.en_uplimited_price);
  EXPECT_DOUBLE_EQ(0.0005, put.en_downlimited_price);
  EXPECT_DOUBLE_EQ(2.45, put.en_exercise_price);
  // The market map is keyed by the report code alone, not by the inter code.
  const CodeTextMap markets = {{"10002345", "1"}, {"90000123", "2"}};
  EXPECT_EQ(markets, strategy_.report_market());
}

// These documents name their columns in lower case and give no types or widths, unlike the option
// document, and must load just the same.
TEST_F(StrategyBaseTest, FillQuoteListAndPositionFromTheirDocuments) {
  CRecordSet quoteList;
  ASSERT_EQ(0, quoteList.LoadFromXml(
                   "<root><METADATA><c attrname=\"vc_inter_code\"/><c attrname=\"c_quote_now\"/>"
                   "</METADATA><ROWDATA><r a=\"A\" b=\"1\"/><r a=\"B\" b=\"0\"/></ROWDATA></root>"));
  strategy_.quote_list()["OLD"] = "1";
  strategy_.FillQuoteList(&quoteList);
  const CodeTextMap flags = {{"A", "1"}, {"B", "0"}};
  EXPECT_EQ(flags, strategy_.quote_list());

  CRecordSet positions;
  ASSERT_EQ(0, positions.LoadFromXml(
                   "<root><METADATA><c attrname=\"vc_inter_code\"/>"
                   "<c attrname=\"l_long_current_amount\"/><c attrname=\"l_short_current_amount\"/>"
                   "<c attrname=\"l_long_enable_amount\"/><c attrname=\"l_short_enable_amount\"/>"
                   "</METADATA><ROWDATA><r a=\"A\" b=\"40\" c=\"30\" d=\"20\" e=\"10\"/>"
                   "</ROWDATA></root>"));
  strategy_.positions()["OLD"];
  // The four amounts differ, so two columns read the wrong way round would fail the checks below.
  strategy_.FillPosition(&positions);
  ASSERT_EQ(1u, strategy_.positions().size());
  const PositionInfo& position = strategy_.positions()["A"];
  EXPECT_EQ(40, position.l_long_current_amount);
  EXPECT_EQ(30, position.l_short_current_amount);
  EXPECT_EQ(20, position.l_long_enable_amount);
  EXPECT_EQ(10, position.l_short_enable_amount);
}

TEST_F(StrategyBaseTest, LoadMarketDataAsksForEveryReportCode) {
  AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.01));
  AddOption(MakeOption("O2", "(", "1", "1", 2.5, 3.0, 0.01));
  EXPECT_EQ(0, strategy_.LoadMarketData());
  EXPECT_EQ(strategy_.report_market(), quotes_.last_request);
  // A failed refresh is passed on to the caller and not hidden behind the earlier success.
  quotes_.refresh_result = -1;
  EXPECT_EQ(-1, strategy_.LoadMarketData());
}

// The pricing service of the host stand-in: keeps the request, answers one
// row per option with theory price 0.1 + row / 100.
class PricingService final : public host::BackendService {
 public:
  // The copy of the request goes into a packet owned by the fixture, because the registry takes
  // over the service itself.
  explicit PricingService(host::Packet* request) : request_(request) {}
  int Handle(const host::ServiceCall& call, const host::Packet& request,
             host::PacketWriter* reply) override {
    *request_ = request;
    timeout_ = call.timeout_ms;
    reply->Begin();
    for (const char* column : {"vc_inter_code", "en_delta", "en_gamma", "en_theta", "en_vega",
                               "en_rho", "en_theory_price", "en_vol"}) {
      // Only vc_inter_code starts with v and is declared as text; the en_ columns are doubles. A
      // new text column under another first letter would get the wrong type here.
      reply->DeclareColumn(column, column[0] == 'v' ? 'S' : 'D', 255, 4);
    }
    const host::Dataset& rows = request.datasets.at(0);
    for (size_t row = 0; row < rows.rows.size(); ++row) {
      // The values must be put in the order of the declared columns: the code from column 1 of the
      // request, five greeks from 0.5 to 4.5, then theory price and volatility. Row 1 gets 0.1 + 1
      // / 100 = 0.11.
      reply->PutText(host::ValueAsText(rows, rows.rows[row], 1).c_str());
      for (int greek = 0; greek < 5; ++greek) reply->PutDouble(greek + 0.5);
      reply->PutDouble(0.1 + row / 100.0);
      reply->PutDouble(0.25);
    }
    reply->Finish();
    return 0;
  }
  // Static because the test has no pointer to the service once it is registered. The value
  // outlasts a test, so it may be read only after a call made in the same test.
  static int timeout_;

 private:
  host::Packet* request_;
};
int PricingService::timeout_ = 0;

class StrategyTheoryPriceTest : public StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    ASSERT_TRUE(registry_.Register(5016, std::make_unique<PricingService>(&request_)));
    strategy_.Init("", &param_, &service_, kHostHandle);
    strategy_.SetQuoteSource(&quotes_);
    strategy_.SetUnderlyingPriceSource(&underlying_);
  }
  void TearDown() override {
    EXPECT_EQ(service_.created(), service_.destroyed());
    EXPECT_EQ(0, misuse_.count()) << (misuse_.count() ? misuse_.descriptions()[0] : "");
  }

  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  // Declared after the registry and the misuse report it points to, so it is destroyed before
  // them.
  host::HostServiceInterface service_{&registry_, &misuse_};
  host::Packet request_;
};

// The options are added as B2 and A1 but asked for in the order of their codes, so B2 is row 1 and
// gets the theory price 0.11. The old entry must be gone afterwards, which the size of 2 shows.
TEST_F(StrategyTheoryPriceTest, AsksForAllOptionsAndKeepsTheAnswer) {
  AddOption(MakeOption("B2", "(", "1", "1", 2.5, 3.0, 0.01));
  AddOption(MakeOption("A1", "(", "1", "1", 2.5, 3.0, 0.01));
  strategy_.theory_prices()["OLD"];
  EXPECT_EQ(0, strategy_.LoadTheoryPrice());
  EXPECT_EQ(5000, PricingService::timeout_);
  ASSERT_EQ(1u, request_.datasets.size());
  const host::Dataset& dataset = request_.datasets[0];
  ASSERT_EQ(2u, dataset.columns.size());
  EXPECT_EQ("risk_type", dataset.columns[0].name);
  EXPECT_EQ('I', dataset.columns[0].type);
  EXPECT_EQ("intercode", dataset.columns[1].name);
  EXPECT_EQ('S', dataset.columns[1].type);
  for (const host::Column& column : dataset.columns) {
    EXPECT_EQ(255, column.width);
    EXPECT_EQ(4, column.scale);
  }
  ASSERT_EQ(2u, dataset.rows.size());
  EXPECT_EQ(0, host::ValueAsInteger(dataset.rows[0], 0));
  EXPECT_EQ("A1", host::ValueAsText(dataset, dataset.rows[0], 1));
  EXPECT_EQ("B2", host::ValueAsText(dataset, dataset.rows[1], 1));

  ASSERT_EQ(2u, strategy_.theory_prices().size());
  const TheoryPriceInfo& b2 = strategy_.theory_prices()["B2"];
  EXPECT_EQ("B2", b2.vc_inter_code);
  EXPECT_DOUBLE_EQ(0.5, b2.en_delta);
  EXPECT_DOUBLE_EQ(4.5, b2.en_rho);
  EXPECT_DOUBLE_EQ(0.11, b2.en_theory_price);
  EXPECT_DOUBLE_EQ(0.25, b2.en_vol);
  EXPECT_TRUE(capture_.entries().empty());
}

// The old prices may be replaced only once an answer has arrived, so 0.3 stays in use after a
// failure. The injected -7 reaches the caller as a plain -1, and the host entry names the scheme
// and points to the log.
TEST_F(StrategyTheoryPriceTest, AFailedCallIsReportedAndKeepsTheOldPrices) {
  AddOption(MakeOption("A1", "(", "1", "1", 2.5, 3.0, 0.01));
  strategy_.theory_prices()["A1"].en_theory_price = 0.3;
  ASSERT_TRUE(registry_.InjectFault(5016, 0, -7));
  EXPECT_EQ(-1, strategy_.LoadTheoryPrice());
  EXPECT_DOUBLE_EQ(0.3, strategy_.theory_prices()["A1"].en_theory_price);
  ASSERT_EQ(1u, capture_.entries().size());
  EXPECT_EQ('3', capture_.entries()[0].type);
  EXPECT_EQ("调用期权理论价计算服务失败", capture_.entries()[0].title);
  EXPECT_EQ("方案序号：17，调用期权理论价计算服务失败，请查看日志",
            capture_.entries()[0].message);
}

TEST_F(StrategyTheoryPriceTest, NoOptionsMakesNoCall) {
  EXPECT_EQ(0, strategy_.LoadTheoryPrice());
  EXPECT_TRUE(request_.datasets.empty());
  // Two message objects are created even though nothing is sent, so this early return has to
  // release both; TearDown compares the counts.
  EXPECT_EQ(2, service_.created());
}

}  // namespace
}  // namespace strategytest
