// The real plug-in through a trading day: the host stand-in's parts with its
// own order and cancel back end and pricing service, the query library
// stand-in over the seeded demo day, and the real market-data server.  For
// every exchange and strategy the order step places the orders the back end
// stores, the cancel pass after the cancel interval cancels them, the
// quote-request answers are marked, the gather strategy's "order once"
// orders once, and only the second and later order steps are announced.
//
// The plug-in keeps its own copy of the platform clock, which a test cannot
// replace, so its timers run on the wall clock: the cancel interval is one
// second and each round waits for it once.  The database's clock
// (VEXA_QRYDLL_NOW) is moved by hand.
#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PluginHost.h"
#include "DayPluginTest.h"
#include "PluginTestFixture.h"
#include "TradingDay.h"
#include "eventlog/EventLogMessages.h"
#include "hostapi/HostFunctions.h"

namespace plugintest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Minimum answered amount 5, then the maximum spread per price band.
const char kDayStartText[] =
    "5,0|0.05|0.06|0.07|0.08;1|0.04|0.05|0.06|0.07;2|0.03|0.04|0.05|0.06;"
    "3|0.02|0.03|0.04|0.05;4|0.01|0.02|0.03|0.04;5|0.01|0.01|0.02|0.03";

// Every strategy text of a scheme, each with amounts of its own, so that the
// orders tell which strategy built them.  Quotes at the best bid and ask,
// always opening, no guards.
std::string ModifierText(int buyAmount, int saleAmount) {
  return "<BuyRefrence>1</BuyRefrence><BuyModify>0</BuyModify><BuyAmount>" +
         std::to_string(buyAmount) +
         "</BuyAmount><BuyDir>1</BuyDir><SaleRefrence>1</SaleRefrence><SaleModify>0</SaleModify>"
         "<SaleAmount>" + std::to_string(saleAmount) +
         "</SaleAmount><SaleDir>1</SaleDir><PreventArbitrage>0</PreventArbitrage>"
         "<PreventExec>0</PreventExec>";
}
const char kGatherText[] =
    "<RefrencePrice>2</RefrencePrice><EntrustModel>2</EntrustModel><BuyRatio>5</BuyRatio>"
    "<BuyAmount>8</BuyAmount><BuyDir>1</BuyDir><SaleRatio>5</SaleRatio><SaleAmount>9</SaleAmount>"
    "<SaleDir>1</SaleDir>";

// The amounts each run strategy orders with (index: iRunStrategy).
struct Amounts {
  int buy;
  int sale;
};
const Amounts kAmounts[] = {{0, 0}, {8, 9}, {2, 3}, {4, 5}, {6, 7}};

const std::vector<std::pair<std::string, std::string>>& StrategyTexts() {
  static const std::vector<std::pair<std::string, std::string>> texts = {
      {"GatherStrategy", kGatherText},
      {"PriceModify", ModifierText(kAmounts[2].buy, kAmounts[2].sale)},
      {"RatioModify", ModifierText(kAmounts[3].buy, kAmounts[3].sale)},
      {"RespRatioModify", ModifierText(kAmounts[4].buy, kAmounts[4].sale)}};
  return texts;
}

// A market's demo account.
struct Account {
  const char* market;
  const char* stockholder;
  const char* seat;
  const char* tick;
  int combi;
};
const Account kShanghai{"1", "A100000001", "10001", "0.0001", 1001};
const Account kShenzhen{"2", "0100000001", "200001", "0.0001", 1002};
const Account kFutures{"7", "00100001", "0001", "0.2", 1007};

// One scheme of the demo day (id = market x 100 + run strategy).
struct SchemeCase {
  int scheme;
  int run_strategy;
  Account account;
  int entrust_interval;  // seconds
};

void PrintTo(const SchemeCase& c, std::ostream* out) {
  *out << "scheme " << c.scheme << " (market " << c.account.market << ", run strategy "
       << c.run_strategy << ")";
}

TaskSpec SchemeTask(const SchemeCase& c, int revokeInterval) {
  const Account& a = c.account;
  const std::string basic = std::to_string(c.run_strategy) + "|" +
                            std::to_string(c.entrust_interval) + "|" +
                            std::to_string(revokeInterval) + "|1|" + a.stockholder + "|" +
                            a.seat + "|" + a.market + "|" + a.tick + "|" + a.tick + "|1|11|" +
                            std::to_string(a.combi);
  TaskSpec task;
  task.handle = 5000 + c.scheme;
  task.scheme_id = c.scheme;
  task.task_name = "T" + std::to_string(c.scheme);
  task.document =
      ParameterDocument(std::to_string(c.scheme), std::to_string(a.combi), basic, StrategyTexts());
  return task;
}

class PluginTradingDayTest : public DayPluginTest {
 protected:
  void* Start(const SchemeCase& c, int revokeInterval) {
    return StartDayScheme(SchemeTask(c, revokeInterval), kDayStartText);
  }

  // The order legs of `market` after serial `after`: report code,
  // direction, amount, price, status, batch.
  Rows LegsAfter(int after, const char* market) const {
    return day_->Rows(
        "select vc_report_code, c_entrust_direction, l_entrust_amount, en_entrust_price, "
        "c_entrust_status, l_batch_serial_no from tentrusts where l_entrust_serial_no > " +
        std::to_string(after) + " and c_market_no = '" + market +
        "' order by l_entrust_serial_no");
  }

  // The report codes the scheme quotes: its open options, or for the
  // quote-request answers the options with an unanswered request.
  std::vector<std::string> QuotedCodes(const SchemeCase& c) const {
    const std::string sql =
        c.run_strategy == 4
            ? "select instrumentid from tfutureoptionquote where c_reply_flag = '0' "
              "order by instrumentid"
            : "select s.vc_report_code from tcl_optstkschemadetail d join tstockinfo s on "
              "s.vc_inter_code = d.vc_inter_code where d.l_schema_id = " +
                  std::to_string(c.scheme) + " and d.c_open_flag = '1' order by 1";
    std::vector<std::string> codes;
    for (const auto& row : day_->Rows(sql)) codes.push_back(row[0]);
    return codes;
  }

  int Announcements(int handle) const {
    int count = 0;
    for (const EventEntry& entry : host_->events()) {
      if (entry.handle == handle && entry.title == kTitleEntrustIssue &&
          entry.message.find(kTextEntrustIntervalPassed) != std::string::npos) {
        ++count;
      }
    }
    return count;
  }

  // Waits until the wall clock is `seconds` past `since`.
  static void WaitPast(std::time_t since, int seconds) {
    while (std::time(nullptr) < since + seconds) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

};

// Checks the legs one scheme ordered in one order step: per quoted option a
// buy to open and a sale to open with the run strategy's amounts, live, the
// buy below the sale.  On Shanghai every leg belongs to the step's one
// batch; on the other exchanges each option's two legs are one combined
// order, a batch of their own.
void ExpectOrders(const SchemeCase& c, const std::vector<std::string>& codes, const Rows& legs) {
  ASSERT_EQ(2 * codes.size(), legs.size());
  std::map<std::string, std::vector<const std::vector<std::string>*>> byCode;
  std::set<std::string> batches;
  for (const auto& leg : legs) {
    byCode[leg[0]].push_back(&leg);
    batches.insert(leg[5]);
  }
  std::vector<std::string> ordered;
  for (const auto& entry : byCode) ordered.push_back(entry.first);
  EXPECT_EQ(codes, ordered);
  const bool single = std::string(c.account.market) == "1";
  EXPECT_EQ(single ? 1u : codes.size(), batches.size());
  const Amounts& amounts = kAmounts[c.run_strategy];
  for (const auto& entry : byCode) {
    SCOPED_TRACE(entry.first);
    ASSERT_EQ(2u, entry.second.size());
    const std::vector<std::string>& buy = *entry.second[0];
    const std::vector<std::string>& sale = *entry.second[1];
    EXPECT_EQ("V", buy[1]);
    EXPECT_EQ("X", sale[1]);
    EXPECT_EQ(std::to_string(amounts.buy), buy[2]);
    EXPECT_EQ(std::to_string(amounts.sale), sale[2]);
    EXPECT_GT(std::stod(buy[3]), 0.0);
    EXPECT_LT(std::stod(buy[3]), std::stod(sale[3]));
    EXPECT_EQ("4", buy[4]);
    EXPECT_EQ("4", sale[4]);
    EXPECT_EQ(buy[5], sale[5]);
  }
}

class RoundTest : public PluginTradingDayTest {
 public:
  // One round: at most one scheme per exchange (the back end and the
  // cancel statements tell schemes of one account apart by option only),
  // each started with a cancel interval of one second, the database clock
  // `dayOffset` seconds after the opening.  The order step; a cycle before
  // the interval (no new order, nothing cancelled); a cycle after it (every
  // order of the round cancelled).
  void Round(const std::vector<SchemeCase>& round, int dayOffset) {
    const int opening = kOpeningSeconds + dayOffset;
    TradingDay::SetDatabaseTime(opening);
    std::vector<void*> handles;
    std::vector<std::vector<std::string>> codes;
    for (const SchemeCase& c : round) {
      handles.push_back(Start(c, 1));
      ASSERT_NE(nullptr, handles.back());
      codes.push_back(QuotedCodes(c));
      ASSERT_FALSE(codes.back().empty());
    }
    const int before = day_->LastEntrustSerial();

    for (void* handle : handles) EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    for (std::size_t i = 0; i < round.size(); ++i) {
      SCOPED_TRACE(::testing::PrintToString(round[i]));
      ExpectOrders(round[i], codes[i], LegsAfter(before, round[i].account.market));
      if (std::string(round[i].account.market) != "1") {
        EXPECT_EQ(Rows({{std::to_string(codes[i].size())}}),
                  day_->Rows("select count(*) from tentrustscombi where l_entrust_serial_no in "
                             "(select l_batch_serial_no from tentrusts where l_entrust_serial_no > " +
                             std::to_string(before) + " and c_market_no = '" +
                             round[i].account.market + "')"));
      }
      EXPECT_EQ(std::vector<std::string>(), host_->failures(5000 + round[i].scheme));
    }
    const int afterOrders = day_->LastEntrustSerial();

    // Before the cancel interval: no new order, nothing cancelled.
    for (void* handle : handles) EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    EXPECT_EQ(afterOrders, day_->LastEntrustSerial());
    for (const SchemeCase& c : round) {
      for (const auto& leg : LegsAfter(before, c.account.market)) EXPECT_EQ("4", leg[4]);
    }
    // Every time the plug-in's revoke timers hold is this one or earlier.
    const std::time_t checked = std::time(nullptr);

    // After it, for the plug-in's timer and for the database.
    TradingDay::SetDatabaseTime(opening + 5);
    WaitPast(checked, 1);
    for (void* handle : handles) EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    EXPECT_EQ(afterOrders, day_->LastEntrustSerial());
    for (const SchemeCase& c : round) {
      SCOPED_TRACE(::testing::PrintToString(c));
      const Rows legs = LegsAfter(before, c.account.market);
      ASSERT_FALSE(legs.empty());
      for (const auto& leg : legs) EXPECT_EQ("9", leg[4]) << leg[0] << " " << leg[1];
      EXPECT_EQ(std::vector<std::string>(), host_->failures(5000 + c.scheme));
    }
  }
};

TEST_F(RoundTest, AnswersShanghaiPriceShenzhenRatioAndFuturesQuoteRequests) {
  const SchemeCase answers{704, 4, kFutures, 3600};
  const std::vector<std::string> requested = QuotedCodes(answers);
  ASSERT_EQ(2u, requested.size());
  Round({{102, 2, kShanghai, 3600}, {203, 3, kShenzhen, 3600}, answers}, 0);
  // Both answered with amounts of at least 5: marked in the database.
  EXPECT_EQ(Rows({{"1"}, {"1"}}),
            day_->Rows("select c_reply_flag from tfutureoptionquote order by instrumentid"));
}

TEST_F(RoundTest, ShanghaiRatioShenzhenPriceAndFuturesPriceModifier) {
  Round({{103, 3, kShanghai, 3600}, {202, 2, kShenzhen, 3600}, {702, 2, kFutures, 3600}}, 100);
}

// The gather scheme orders on every cycle as far as its interval goes (0),
// yet only once, as EntrustModel 2 says.
TEST_F(RoundTest, FuturesRatioModifierAndShenzhenGatherOrderingOnce) {
  Round({{703, 3, kFutures, 3600}, {201, 1, kShenzhen, 0}}, 200);
}

// The order step on every cycle (interval 0): each places a new batch, and
// only the second and later ones are announced.
TEST_F(PluginTradingDayTest, FirstDueOrderStepIsNotAnnouncedLaterOnesAre) {
  TradingDay::SetDatabaseTime(kOpeningSeconds + 300);
  const SchemeCase c{102, 2, kShanghai, 0};
  void* handle = Start(c, 3600);
  ASSERT_NE(nullptr, handle);
  const std::size_t options = QuotedCodes(c).size();
  ASSERT_GT(options, 0u);
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const int before = day_->LastEntrustSerial();
    EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    EXPECT_EQ(cycle, Announcements(5000 + c.scheme));
    EXPECT_EQ(2 * options, LegsAfter(before, "1").size());
  }
  EXPECT_EQ(std::vector<std::string>(), host_->failures(5000 + c.scheme));
}

}  // namespace
}  // namespace plugintest
