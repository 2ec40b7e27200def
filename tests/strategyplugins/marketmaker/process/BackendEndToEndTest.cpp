// One order and cancel round per exchange through the host stand-in's own
// trading back end (the order and cancel services over the seeded demo
// day): the orders the back end stores are the ones the cancel pass finds
// once they are older than the cancel interval, and cancels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrderEvents.h"
#include "OrderTestSupport.h"
#include "ProcessDbTestSupport.h"
#include "ProcessTestSupport.h"
#include "backend/BackendSettings.h"
#include "backend/TradingServices.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "hostapi/HostFunctions.h"
#include "process/ProcessBase.h"

namespace {

using processtest::Event;
using processtest::SchemeEvent;

constexpr char kOk = hostapi::kEventSuccess;

// One option to quote: its report code and two prices on its grid.
struct Quote {
  std::string report_code;
  double buy_price = 0.0;
  double sale_price = 0.0;
};

// A test process whose request operations pack the desk's order requests
// (the layouts the back end reads) for its quotes, amount 1 per leg, from
// the scheme's base parameters.
class DeskRequestProcess final : public CProcessBase {
 public:
  // Packs one message with a head row and a detail set. Each quote takes two detail rows,
  // direction "V" at the buy price and "X" at the sale price, while l_entrust_count counts quotes:
  // one quote gives a count of 1 and two rows.
  int GetEntrustInParam(hostapi::IMessage* request) override {
    request->StartRequest();
    Declare(request, "l_entrust_count", hostapi::kColumnInteger);
    Declare(request, "l_hint_warning", hostapi::kColumnText);
    request->PutInteger(static_cast<int>(quotes.size()));
    request->PutText("0");
    request->StartDataset("EntrustDetail", 0);
    const char* const text[] = {"l_fund_id", "l_basecombi_id", "c_market_no", "c_busin_class",
                                "c_entrust_direction", "vc_report_code", "c_invest_type"};
    for (const char* name : text) Declare(request, name, hostapi::kColumnText);
    Declare(request, "l_entrust_amount", hostapi::kColumnInteger);
    Declare(request, "c_price_type", hostapi::kColumnText);
    Declare(request, "en_entrust_price", hostapi::kColumnDouble);
    Declare(request, "l_operator_no", hostapi::kColumnText);
    Declare(request, "vc_stockholder_id", hostapi::kColumnText);
    for (const Quote& quote : quotes) {
      for (int side = 0; side < 2; ++side) {
        // Values are put without a column name, so they have to follow the order of the
        // declarations above. The seven texts fill l_fund_id to c_invest_type, then come amount,
        // price type, price, operator and stockholder.
        for (const std::string& value : {m_baseParam->szFundId, m_baseParam->szCombiId,
                                         m_baseParam->szMarketNo, std::string("r"),
                                         std::string(side == 0 ? "V" : "X"), quote.report_code,
                                         std::string("1")}) {
          request->PutText(value.c_str());
        }
        request->PutInteger(1);
        request->PutText("0");
        request->PutDouble(side == 0 ? quote.buy_price : quote.sale_price);
        request->PutText(m_baseParam->szOperatorNo.c_str());
        request->PutText(m_baseParam->szStockHolder.c_str());
      }
    }
    request->FinishRequest();
    return kResultOk;
  }

  // Unlike the other two layouts this makes a message of its own for each quote, with both legs in
  // a single row. Two quotes therefore give two messages. They are appended to the caller's list
  // and not released here.
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) override {
    for (const Quote& quote : quotes) {
      hostapi::IMessage* request = m_pService->NewMessage(hostapi::kPluginMessageKind);
      request->StartRequest();
      const char* const head[] = {"l_fund_id", "l_asset_id", "c_invest_type", "l_basecombi_id",
                                  "vc_stockholder_id", "vc_report_seat", "l_operator_no",
                                  "vc_report_code", "c_entrust_direction",
                                  "c_entrust_direction2", "l_extsystem_id", "c_price_type"};
      for (const char* name : head) Declare(request, name, hostapi::kColumnText);
      Declare(request, "en_entrust_price", hostapi::kColumnDouble);
      Declare(request, "l_entrust_amount", hostapi::kColumnInteger);
      Declare(request, "en_entrust_price2", hostapi::kColumnDouble);
      Declare(request, "l_entrust_amount2", hostapi::kColumnInteger);
      for (const char* name : {"c_launch_flag", "c_busin_class", "l_hint_warning"}) {
        Declare(request, name, hostapi::kColumnText);
      }
      // Twelve texts for the twelve head columns, in the same order; a column added to one list
      // needs its value in the other.
      for (const std::string& value :
           {m_baseParam->szFundId, m_baseParam->szAssetId, std::string("1"),
            m_baseParam->szCombiId, m_baseParam->szStockHolder, m_baseParam->szSeat,
            m_baseParam->szOperatorNo, quote.report_code, std::string("V"), std::string("X"),
            std::string("0"), std::string("0")}) {
        request->PutText(value.c_str());
      }
      // Price and amount alternate leg by leg here, as declared; the futures layout below puts
      // both prices before both amounts.
      request->PutDouble(quote.buy_price);
      request->PutInteger(1);
      request->PutDouble(quote.sale_price);
      request->PutInteger(1);
      for (const char* value : {"1", "q", "0"}) request->PutText(value);
      request->FinishRequest();
      requests->push_back(request);
    }
    return kResultOk;
  }

  // Packs one message for the whole round, with one detail row per quote that holds both legs. The
  // count in the head thus equals the number of detail rows, which is not so in GetEntrustInParam.
  int GetSiCombiEntrustInParam(hostapi::IMessage* request) override {
    request->StartRequest();
    Declare(request, "l_entrust_count", hostapi::kColumnInteger);
    for (const char* name : {"l_hint_warning", "c_allow_continue", "c_market_no", "vc_ip_address",
                             "vc_mac", "vc_volserial_no", "l_asset_id"}) {
      Declare(request, name, hostapi::kColumnText);
    }
    request->PutInteger(static_cast<int>(quotes.size()));
    // These fill the seven text columns behind the count. The market number is fixed at 7 because
    // this layout is used by the futures desk alone; the asset comes from the base parameters.
    for (const std::string& value : {std::string("0"), std::string("0"), std::string("7"),
                                     std::string("10.0.0.5"), std::string("00-11-22-33-44-55"),
                                     std::string("DISK01"), m_baseParam->szAssetId}) {
      request->PutText(value.c_str());
    }
    request->StartDataset("EntrustDetail", 0);
    for (const char* name :
         {"l_fund_id", "l_basecombi_id", "c_invest_type", "vc_stockholder_id", "vc_report_seat",
          "l_operator_no", "vc_report_code", "c_entrust_direction", "c_entrust_direction2",
          "l_extsystem_id", "c_price_type"}) {
      Declare(request, name, hostapi::kColumnText);
    }
    // The desk's layout declares the prices and amounts as text and adds
    // numbers, which the host stand-in reports as a type mismatch; declared
    // by their values' types here, the names and order unchanged.
    Declare(request, "en_entrust_price", hostapi::kColumnDouble);
    Declare(request, "en_entrust_price2", hostapi::kColumnDouble);
    Declare(request, "l_entrust_amount", hostapi::kColumnInteger);
    Declare(request, "l_entrust_amount2", hostapi::kColumnInteger);
    for (const char* name : {"c_launch_flag", "c_busin_class", "vc_third_reff"}) {
      Declare(request, name, hostapi::kColumnText);
    }
    for (const Quote& quote : quotes) {
      for (const std::string& value :
           {m_baseParam->szFundId, m_baseParam->szCombiId, std::string("a"),
            m_baseParam->szStockHolder, m_baseParam->szSeat, m_baseParam->szOperatorNo,
            quote.report_code, std::string("V"), std::string("X"), std::string(""),
            std::string("2")}) {
        request->PutText(value.c_str());
      }
      // Both prices, then both amounts, matching the declarations above. Swapping a price with an
      // amount would put a value into a column of the other type.
      request->PutDouble(quote.buy_price);
      request->PutDouble(quote.sale_price);
      request->PutInteger(1);
      request->PutInteger(1);
      for (const char* value : {"1", "q", ""}) request->PutText(value);
    }
    request->FinishRequest();
    return kResultOk;
  }

  // Nothing to prepare, since the fixture fills the quotes directly.
  int InitStrategy() override { return kResultOk; }

  // Filled by the fixture before the order step; the three request operations above read it and do
  // not change it.
  std::vector<Quote> quotes;

 private:
  static void Declare(hostapi::IMessage* request, const char* name, char type) {
    request->DeclareColumn(name, type, 255, 4);
  }
};

// One row of the table below. The order and cancel steps are member pointers, so a single test
// body can drive a different pair for each exchange, and they reach the request operations of
// DeskRequestProcess through the virtual overrides.
struct Desk {
  const char* name;
  int (CProcessBase::*order)();
  int (CProcessBase::*cancel)();
  const char* market;
  const char* scheme;
  const char* combi;
  const char* stockholder;
  const char* seat;
  int options;        // quoted in the round
  // Two per option, one for each leg, even where both legs travel in one combined row.
  int stored_orders;  // tentrusts rows it leaves
  // One for each single order or combined order: Shanghai gets 2 for its two orders, Shenzhen 2
  // for four stored rows.
  int order_lines;    // result lines the operator sees
  int announced_at;   // where "委托成功" stands among the events: 0 first, 1 last, -1 nowhere
  int timer_entries;  // of the revoke timer after the round's order step
};

void PrintTo(const Desk& c, std::ostream* out) { *out << c.name; }

class BackendEndToEndTest : public processtest::ProcessDbTest,
                            public ::testing::WithParamInterface<Desk> {
 protected:
  void SetUp() override {
    ProcessDbTest::SetUp();
    // A fatal failure in the base set-up returns from that function alone, so it has to be checked
    // here before the database is used.
    if (HasFatalFailure()) return;
    host::BackendSettings settings;
    settings.database = DatabasePath();
    ASSERT_TRUE(host::RegisterTradingServices(settings, testhost_.registry()));
    const Desk& c = GetParam();
    param_ = processtest::MakeBaseParam(2, c.market, 0, 30);
    param_.szSchemaId = c.scheme;
    param_.szCombiId = c.combi;
    param_.szFundId = "1";
    param_.szAssetId = "11";
    param_.szOperatorNo = "1";
    param_.szStockHolder = c.stockholder;
    param_.szSeat = c.seat;
    // The parameters are passed by address. As a member declared before process_, param_ is also
    // destroyed after it.
    process_.SetHostObjects(testhost_.service(), kHandle, &param_);
    // The three values are joined with '|' so that they come back as one column. The fixed sort
    // order makes each run pick the same options.
    const std::vector<std::string> codes = Column(
        "select b.vc_report_code || '|' || b.en_downlimited_price || '|' || b.en_price_step "
        "from tcl_optstkschemadetail a, tstockinfo b where a.vc_inter_code = b.vc_inter_code "
        "and a.l_schema_id = " + std::string(c.scheme) + " order by b.vc_inter_code");
    // The loop below indexes the rows directly, so a scheme with fewer seeded options has to end
    // the set-up here.
    ASSERT_GE(codes.size(), static_cast<std::size_t>(c.options));
    for (int i = 0; i < c.options; ++i) {
      const std::string& row = codes[static_cast<std::size_t>(i)];
      // For a row "C1|0.05|0.001" the separators are at 2 and 7, which gives a lower limit of 0.05
      // and a step of 0.001. The quote becomes 0.052 to buy and 0.054 to sell.
      const std::size_t a = row.find('|');
      const std::size_t b = row.find('|', a + 1);
      const double down = std::stod(row.substr(a + 1, b - a - 1));
      const double step = std::stod(row.substr(b + 1));
      // Whole steps above the lower limit keep both prices on the grid, and the buy price stays
      // below the sale price.
      process_.quotes.push_back(Quote{row.substr(0, a), down + 2 * step, down + 4 * step});
    }
  }

  // Limited to the desk's own combination and sorted by serial number, so the result has one entry
  // for each order the round stored.
  std::vector<std::string> Statuses() {
    return Column("select c_entrust_status from tentrusts where l_basecombi_id = " +
                  std::string(GetParam().combi) + " order by l_entrust_serial_no");
  }

  BaseParam param_;
  DeskRequestProcess process_;
};

// Runs the order step, checks events, stored rows and timer, then moves the database clock to both
// sides of the cancel interval. The events build up over the whole test, so later checks compare
// with earlier counts or look at the end of the list.
TEST_P(BackendEndToEndTest, OrdersTheBackEndStoresAreCancelledOnceTimedOut) {
  const Desk& c = GetParam();
  EXPECT_EQ(kResultOk, (process_.*c.order)());
  std::vector<Event> events = Events();
  // The announcement adds one event where the desk has it: 3 for Shanghai and Shenzhen, 2 for
  // Futures. Being fatal, this check also protects front() and back() below from an empty list.
  ASSERT_EQ(static_cast<std::size_t>(c.order_lines + (c.announced_at >= 0 ? 1 : 0)),
            events.size());
  // Every order was accepted with its numbers.
  for (const Event& event : events) {
    EXPECT_EQ(kOk, event.type) << event.message;
  }
  const Event announced = SchemeEvent(kOk, kTitleEntrustInfo, kTextEntrustSucceeded, c.scheme);
  if (c.announced_at == 0) {
    EXPECT_EQ(announced, events.front());
  } else if (c.announced_at == 1) {
    EXPECT_EQ(announced, events.back());
  } else {
    for (const Event& event : events) EXPECT_NE(announced, event);
  }
  // Compares number and status at once: a missing, surplus or differently marked order makes the
  // lists unequal.
  EXPECT_EQ(std::vector<std::string>(static_cast<std::size_t>(c.stored_orders), "4"), Statuses());
  EXPECT_EQ(static_cast<std::size_t>(c.timer_entries), process_.revoke_timer().size());

  // 29 seconds later nothing is old enough; at 30 the pass cancels them all.
  {
    // The new time applies inside this block. An unchanged event count shows that a pass without
    // old orders succeeds silently, without even announcing its start.
    dbclienttest::ScopedVariable later("VEXA_QRYDLL_NOW", "2026-01-05 10:00:29");
    EXPECT_EQ(kResultOk, (process_.*c.cancel)());
    EXPECT_EQ(events.size(), Events().size());
  }
  {
    // Exactly 30 seconds is already old enough, so the limit is inclusive; a comparison for
    // strictly older orders would fail here.
    dbclienttest::ScopedVariable later("VEXA_QRYDLL_NOW", "2026-01-05 10:00:30");
    EXPECT_EQ(kResultOk, (process_.*c.cancel)());
    events = Events();
    // Fatal, because size() - 2 would wrap around on a shorter list.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(SchemeEvent(kOk, kTitleRevokeStart, kTextRevokeStart, c.scheme),
              events[events.size() - 2]);
    EXPECT_EQ(SchemeEvent(kOk, kTitleRevokeSucceeded, kTextRevokeSucceeded, c.scheme),
              events.back());
    // Status 9 on each stored row shows that the cancel reached the database and was not merely
    // reported to the operator.
    EXPECT_EQ(std::vector<std::string>(static_cast<std::size_t>(c.stored_orders), "9"), Statuses());
    // Cancelled orders are final: the next pass finds nothing.
    const std::size_t before = events.size();
    // The clock still stands at 30 seconds, so the orders are as old as before and just their
    // changed status keeps them out of this pass.
    EXPECT_EQ(kResultOk, (process_.*c.cancel)());
    EXPECT_EQ(before, Events().size());
  }
}

// Scheme, combination, stockholder and seat of a row must belong together in the seeded day, and
// the scheme needs at least as many options as the row quotes. Each desk has its own combination,
// by which Statuses tells its orders apart.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, BackendEndToEndTest,
    ::testing::Values(
        // One option: a buy and a sale order, both in one call.
        Desk{"Shanghai", &CProcessBase::DoEntrust, &CProcessBase::DoRevoke, "1", "102", "1001",
             "A100000001", "10001", 1, 2, 2, 0, 2},
        // Two options: one combined order (two legs) per call.
        Desk{"Shenzhen", &CProcessBase::DoSzCombiEntrust, &CProcessBase::DoSzRevoke, "2", "202",
             "1002", "0100000001", "200001", 2, 4, 2, 1, 3},
        // Two options: one combined row each, in one call.
        Desk{"Futures", &CProcessBase::DoSiCombiEntrust, &CProcessBase::DoSiRevoke, "7", "702",
             "1007", "00100001", "0001", 2, 4, 2, -1, 2}));

}  // namespace
