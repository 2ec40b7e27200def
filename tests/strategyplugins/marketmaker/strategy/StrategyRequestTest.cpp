// The packing of the order requests of the three exchanges, read back field
// by field from the host stand-in's message objects: layouts, invalid
// candidates, empty lists, the quote-request keys of the futures rows, and
// the life of every message object.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "RequestTestSupport.h"
#include "backend/BackendResults.h"
#include "backend/OrderRequestReader.h"
#include "hostapi/IServiceInterface.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

using host::Value;

const std::vector<ExpectedField> kShanghaiHeader = {{"l_entrust_count", 'I'},
                                                    {"l_hint_warning", 'S'}};
// One side of an order per row, with a single direction, amount and price. ShanghaiRow lists its
// values in this same order.
const std::vector<ExpectedField> kShanghaiDetail = {
    {"l_fund_id", 'S'},        {"l_basecombi_id", 'S'},      {"c_market_no", 'S'},
    {"c_busin_class", 'S'},    {"c_entrust_direction", 'S'}, {"vc_report_code", 'S'},
    {"c_invest_type", 'S'},    {"l_entrust_amount", 'I'},    {"c_price_type", 'S'},
    {"en_entrust_price", 'D'}, {"l_operator_no", 'S'},       {"vc_stockholder_id", 'S'},
};
// Both sides of an order in one row. Price and amount alternate here (buy price, buy amount, sale
// price, sale amount), while the futures detail puts both prices before both amounts. Swapping the
// two layouts would send a price as an amount.
const std::vector<ExpectedField> kShenzhenOrder = {
    {"l_fund_id", 'S'},           {"l_asset_id", 'S'},
    {"l_basecombi_id", 'S'},      {"c_invest_type", 'S'},
    {"vc_stockholder_id", 'S'},   {"vc_report_seat", 'S'},
    {"l_operator_no", 'S'},       {"vc_report_code", 'S'},
    {"c_entrust_direction", 'S'}, {"c_entrust_direction2", 'S'},
    {"l_extsystem_id", 'S'},      {"c_price_type", 'S'},
    {"en_entrust_price", 'D'},    {"l_entrust_amount", 'I'},
    {"en_entrust_price2", 'D'},   {"l_entrust_amount2", 'I'},
    {"c_launch_flag", 'S'},       {"c_busin_class", 'S'},
    {"l_hint_warning", 'S'},
};
const std::vector<ExpectedField> kFuturesHeader = {
    {"l_entrust_count", 'I'}, {"l_hint_warning", 'S'}, {"c_allow_continue", 'S'},
    {"c_market_no", 'S'},     {"vc_ip_address", 'S'},  {"vc_mac", 'S'},
    {"vc_volserial_no", 'S'}, {"l_asset_id", 'S'},
};
// Prices and amounts are declared as text here, although the packed values are numbers, as
// FuturesRow shows. The report code at index 6 is the column tests use to match a row with its
// candidate.
const std::vector<ExpectedField> kFuturesDetail = {
    {"l_fund_id", 'S'},         {"l_basecombi_id", 'S'},      {"c_invest_type", 'S'},
    {"vc_stockholder_id", 'S'}, {"vc_report_seat", 'S'},      {"l_operator_no", 'S'},
    {"vc_report_code", 'S'},    {"c_entrust_direction", 'S'}, {"c_entrust_direction2", 'S'},
    {"l_extsystem_id", 'S'},    {"c_price_type", 'S'},        {"en_entrust_price", 'S'},
    {"en_entrust_price2", 'S'}, {"l_entrust_amount", 'S'},    {"l_entrust_amount2", 'S'},
    {"c_launch_flag", 'S'},     {"c_busin_class", 'S'},       {"vc_third_reff", 'S'},
};

// The Shanghai single order of one side.
std::vector<Value> ShanghaiRow(const char* market, const char* direction, const char* code,
                               int amount, double price) {
  return {kFundId, kCombiId, market, "r",   direction,   code,
          "1",     amount,   "0",    price, kOperatorNo, kStockHolder};
}

// Builds the combined row, with the arguments regrouped into column order: directions, then
// prices, then amounts. The fixed texts between them are the same for every futures order.
std::vector<Value> FuturesRow(const char* code, const char* buyDirection, const char* saleDirection,
                              double buy, double sale, int buyAmount, int saleAmount) {
  return {kFundId, kCombiId,     "a",           kStockHolder, kSeat, kOperatorNo,
          code,    buyDirection, saleDirection, "",           "2",   buy,
          sale,    buyAmount,    saleAmount,    "1",          "q",   ""};
}

// A service interface whose NewMessage gives no object on call `failAt`;
// every other call goes to the host's.
class NoMessageOnCall final : public hostapi::IServiceInterface {
 public:
  // Keeps a plain pointer and does not own the host's interface, which has to outlive this object.
  NoMessageOnCall(hostapi::IServiceInterface* host, int failAt) : host_(host), fail_at_(failAt) {}
  ~NoMessageOnCall() = default;
  int InvokeService(hostapi::IMessage* request, hostapi::IMessage* reply, int function,
                    int timeoutMs) override {
    return host_->InvokeService(request, reply, function, timeoutMs);
  }
  void reserved1() override {}
  // Calls are counted from 1 and the failing one counts too. With failAt 2 the first call gives an
  // object, the second gives null and a third would give an object again, so a builder that
  // carried on after the failure would be noticed.
  hostapi::IMessage* NewMessage(int kind) override {
    return ++calls_ == fail_at_ ? nullptr : host_->NewMessage(kind);
  }

 private:
  hostapi::IServiceInterface* host_;
  int fail_at_;
  int calls_ = 0;
};

class StrategyRequestTest : public RequestFixture {
 protected:
  // Adds candidates under their codes into `list`.
  static void Fill(EntrustInfoMap& list, const std::vector<EntrustInfo>& candidates) {
    for (const EntrustInfo& candidate : candidates) list[candidate.vc_inter_code] = candidate;
  }
  // Clears the list after releasing, so that it holds no pointers to destroyed messages and can be
  // passed to another build.
  void ReleaseAll(std::list<hostapi::IMessage*>* requests) {
    for (hostapi::IMessage* request : *requests) Release(request);
    requests->clear();
  }
  // The index of the first log record with `text`, or -1.
  int RecordIndex(const std::string& text) const {
    const std::vector<std::string>& records = capture_.records();
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  // Event-log entries that name a dropped candidate.
  std::vector<std::string> MismatchMessages() const {
    std::vector<std::string> messages;
    for (const HostEntry& entry : capture_.entries()) {
      EXPECT_EQ(kHostHandle, entry.handle);
      EXPECT_EQ('2', entry.type) << entry.message;
      EXPECT_EQ("委托信息", entry.title);
      messages.push_back(entry.message);
    }
    return messages;
  }
};

TEST_F(StrategyRequestTest, ShanghaiRequestIsTheHeaderAndABuyAndASaleRowPerCandidate) {
  EntrustInfo b2 = Candidate("B2", "1", 0.1234, 0.1250);
  b2.szBuyDirection = kDirectionBuyClose;
  b2.szSaleDirection = kDirectionSaleClose;
  // B2 is handed over before A1 on purpose: the rows below come out with A1 first, which shows
  // that the list's key order decides.
  Fill(strategy_.sh_entrust(), {b2, Candidate("A1", "1", 0.0450, 0.0470)});
  strategy_.sh_entrust()["A1"].iBuyAmount = 3;
  strategy_.sh_entrust()["A1"].iSaleAmount = 4;

  hostapi::IMessage* request = NewRequest();
  EXPECT_EQ(0, strategy_.PackShEntrust(request));
  EXPECT_TRUE(Finished(request));
  const host::Packet& packet = PacketOf(request);
  ASSERT_EQ(2u, packet.datasets.size());
  ExpectColumns(packet.datasets[0], "", kShanghaiHeader);
  ASSERT_EQ(1u, packet.datasets[0].rows.size());
  // The header counts candidates and not rows: 2 here, with 4 detail rows below.
  ExpectRow(packet.datasets[0], 0, {2, "0"});
  const host::Dataset& detail = packet.datasets[1];
  ExpectColumns(detail, "EntrustDetail", kShanghaiDetail);
  ASSERT_EQ(4u, detail.rows.size());
  // Ascending vc_inter_code, the buy row first.
  ExpectRow(detail, 0, ShanghaiRow("1", "V", "A1.X", 3, 0.0450));
  ExpectRow(detail, 1, ShanghaiRow("1", "X", "A1.X", 4, 0.0470));
  // Closing directions are sent as Y for the buy and W for the sale, opening ones as V and X. The
  // amounts 10 and 20 are those a Candidate starts with.
  ExpectRow(detail, 2, ShanghaiRow("1", "Y", "B2.X", 10, 0.1234));
  ExpectRow(detail, 3, ShanghaiRow("1", "W", "B2.X", 20, 0.1250));
  EXPECT_TRUE(capture_.entries().empty());
  Release(request);
}

TEST_F(StrategyRequestTest, AnInvalidCandidateIsLeftOutAndNamedToTheOperator) {
  struct Case {
    const char* name;
    double buy;
    double sale;
    int buyAmount;
    int saleAmount;
  };
  // Each case breaks a single value and leaves the rest valid. A sale price of 5e-10 counts as 0,
  // and a bad sale amount also removes the good buy side, so half an order is not sent.
  const Case cases[] = {
      {"buy price 0", 0.0, 0.2, 10, 20},
      {"sale price 0 within the tolerance", 0.1, 5e-10, 10, 20},
      {"negative buy price", -0.1, 0.2, 10, 20},
      {"buy amount 0", 0.1, 0.2, 0, 20},
      {"sale amount 0, buy side valid", 0.1, 0.2, 10, 0},
      {"negative sale amount", 0.1, 0.2, 10, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Entries pile up in the capture, so without this the message check below would also find
    // those of the earlier cases.
    capture_.Clear();
    strategy_.ClearEntrustLists();
    EntrustInfo bad = Candidate("B2", "1", c.buy, c.sale);
    bad.iBuyAmount = c.buyAmount;
    bad.iSaleAmount = c.saleAmount;
    // The bad candidate sits between two good ones. This shows that packing goes on after a drop
    // and that the rows of C3 directly follow those of A1.
    Fill(strategy_.sh_entrust(),
         {Candidate("A1", "1", 0.1, 0.2), bad, Candidate("C3", "1", 0.3, 0.4)});
    hostapi::IMessage* request = NewRequest();
    EXPECT_EQ(0, strategy_.PackShEntrust(request));
    const host::Packet& packet = PacketOf(request);
    ASSERT_EQ(2u, packet.datasets.size());
    ExpectRow(packet.datasets[0], 0, {3, "0"});  // every candidate is counted
    const host::Dataset& detail = packet.datasets[1];
    ASSERT_EQ(4u, detail.rows.size());
    ExpectRow(detail, 0, ShanghaiRow("1", "V", "A1.X", 10, 0.1));
    ExpectRow(detail, 1, ShanghaiRow("1", "X", "A1.X", 20, 0.2));
    ExpectRow(detail, 2, ShanghaiRow("1", "V", "C3.X", 10, 0.3));
    ExpectRow(detail, 3, ShanghaiRow("1", "X", "C3.X", 20, 0.4));
    EXPECT_EQ(std::vector<std::string>{"方案序号：17，期权：B2.X委托价格不符，无法下达委托"},
              MismatchMessages());
    Release(request);
  }
}

TEST_F(StrategyRequestTest, ShenzhenRequestIsOneCombinedOrderPerValidCandidate) {
  EntrustInfo z1 = Candidate("Z1", "2", 0.5120, 0.5180);
  z1.szSaleDirection = kDirectionSaleClose;
  Fill(strategy_.sz_entrust(),
       {Candidate("Z0", "2", 0.0, 0.3), z1, Candidate("Z2", "2", 1.1, 1.2)});
  // Z0 fails on its buy price and Z2 on its sale amount, so Z1 is the only candidate that may get
  // a message.
  strategy_.sz_entrust()["Z2"].iSaleAmount = 0;

  std::list<hostapi::IMessage*> requests;
  EXPECT_EQ(0, strategy_.PackSzEntrust(&requests));
  ASSERT_EQ(1u, requests.size());
  hostapi::IMessage* request = requests.front();
  EXPECT_TRUE(Finished(request));
  const host::Packet& packet = PacketOf(request);
  ASSERT_EQ(1u, packet.datasets.size());
  ExpectColumns(packet.datasets[0], "", kShenzhenOrder);
  ASSERT_EQ(1u, packet.datasets[0].rows.size());
  // One row holds both legs: buy 10 at 0.5120 and sale 20 at 0.5180, with V for the opening buy
  // and W for the closing sale.
  ExpectRow(packet.datasets[0], 0,
            {kFundId, kAssetId, kCombiId, "1", kStockHolder, kSeat, kOperatorNo, "Z1.X", "V", "W",
             "0", "0", 0.5120, 10, 0.5180, 20, "1", "q", "0"});
  // Invalid Shenzhen candidates are dropped without a message.
  EXPECT_TRUE(capture_.entries().empty());
  EXPECT_EQ(1, capture_.RecordsWith("深交所委托包打包完成"));
  ReleaseAll(&requests);
}

TEST_F(StrategyRequestTest, ShenzhenWithOnlyInvalidCandidatesBuildsAnEmptyList) {
  Fill(strategy_.sz_entrust(), {Candidate("Z0", "2", 0.0, 0.3), Candidate("Z1", "2", 0.2, 0.0)});
  std::list<hostapi::IMessage*> requests;
  // The result is 0 although nothing can be sent, because the list itself was not empty. Shanghai
  // and futures return 100 in the same situation, so a caller has to look at the list of requests
  // as well.
  EXPECT_EQ(0, strategy_.PackSzEntrust(&requests));
  EXPECT_TRUE(requests.empty());
  // Validity is checked before a message object is asked for, so a dropped candidate costs no
  // object and leaves none to release.
  EXPECT_EQ(0, service_.created());
  EXPECT_EQ(1, capture_.RecordsWith("深交所委托包打包完成"));
  EXPECT_TRUE(capture_.entries().empty());
}

TEST_F(StrategyRequestTest, FuturesRequestCarriesTheIdentityAndOneCombinedRowPerCandidate) {
  Fill(strategy_.si_entrust(),
       {Candidate("IO2601C4000", "7", 35.2, 36.4), Candidate("IO2601P4000", "7", 41.0, 42.6)});
  strategy_.si_entrust()["IO2601P4000"].szBuyDirection = kDirectionBuyClose;
  hostapi::IMessage* request = NewRequest();
  EXPECT_EQ(0, strategy_.PackSiEntrust(request));
  EXPECT_TRUE(Finished(request));
  const host::Packet& packet = PacketOf(request);
  ASSERT_EQ(2u, packet.datasets.size());
  ExpectColumns(packet.datasets[0], "", kFuturesHeader);
  ASSERT_EQ(1u, packet.datasets[0].rows.size());
  // Besides the count, the futures header carries the market, the machine's identity and the asset
  // id, which the Shanghai header does not have.
  ExpectRow(packet.datasets[0], 0, {2, "0", "0", "7", kIp, kMac, kDiskNo, kAssetId});
  const host::Dataset& detail = packet.datasets[1];
  ExpectColumns(detail, "EntrustDetail", kFuturesDetail);
  ASSERT_EQ(2u, detail.rows.size());
  ExpectRow(detail, 0, FuturesRow("IO2601C4000.X", "V", "X", 35.2, 36.4, 10, 20));
  ExpectRow(detail, 1, FuturesRow("IO2601P4000.X", "Y", "X", 41.0, 42.6, 10, 20));
  // Run strategy 2: no quote-request keys.
  EXPECT_TRUE(strategy_.si_seq_entrust().empty());
  EXPECT_TRUE(capture_.entries().empty());
  // The numbers in the packet's text fields are taken as they are: the
  // host notes no bad use.
  Release(request);
}

TEST_F(StrategyRequestTest, FuturesLeavesOutInvalidCandidatesWithTheirMessage) {
  Fill(strategy_.si_entrust(), {Candidate("F1", "7", 35.2, 36.4), Candidate("F2", "7", 0.0, 1.0),
                                Candidate("F3", "7", 5.0, 6.0)});
  // F2 is dropped for its buy price and F3 for its buy amount. Both are reported with the same
  // text.
  strategy_.si_entrust()["F3"].iBuyAmount = 0;
  hostapi::IMessage* request = NewRequest();
  EXPECT_EQ(0, strategy_.PackSiEntrust(request));
  const host::Packet& packet = PacketOf(request);
  ASSERT_EQ(2u, packet.datasets.size());
  // The count is 3 while a single row follows, because dropped candidates are included here as in
  // the Shanghai header.
  ExpectRow(packet.datasets[0], 0, {3, "0", "0", "7", kIp, kMac, kDiskNo, kAssetId});
  ASSERT_EQ(1u, packet.datasets[1].rows.size());
  ExpectRow(packet.datasets[1], 0, FuturesRow("F1.X", "V", "X", 35.2, 36.4, 10, 20));
  const std::vector<std::string> expected = {"方案序号：17，期权：F2.X委托价格不符，无法下达委托",
                                             "方案序号：17，期权：F3.X委托价格不符，无法下达委托"};
  EXPECT_EQ(expected, MismatchMessages());
  Release(request);
}

TEST_F(StrategyRequestTest, AnEmptyListIsNothingToOrderAndPacksNothing) {
  const char* const texts[] = {"当前上交所所需委托的数量为0", "当前深交所所需委托的数量为0",
                               "当前中金所所需委托的数量为0"};
  for (int exchange = 0; exchange < 3; ++exchange) {
    SCOPED_TRACE(texts[exchange]);
    capture_.Clear();
    hostapi::IMessage* request = NewRequest();
    std::list<hostapi::IMessage*> requests;
    const int result = exchange == 0   ? strategy_.PackShEntrust(request)
                       : exchange == 1 ? strategy_.PackSzEntrust(&requests)
                                       : strategy_.PackSiEntrust(request);
    // An empty list is found before packing starts, so the request stays unstarted. This differs
    // from a list of invalid candidates, where the request is packed and closed without detail
    // rows.
    EXPECT_EQ(100, result);
    EXPECT_FALSE(Started(request));
    EXPECT_TRUE(requests.empty());
    const int at = RecordIndex(texts[exchange]);
    ASSERT_GE(at, 0);
    // An empty list is logged as an error, while a list with only invalid candidates is logged as
    // a warning.
    EXPECT_NE(std::string::npos, capture_.records()[at].find("ERROR"));
    EXPECT_EQ(0, capture_.RecordsWith("深交所委托包打包完成"));
    EXPECT_TRUE(capture_.entries().empty());
    Release(request);
  }
  // These are the three objects the test asked for itself, one per round. The Shenzhen builder
  // added none.
  EXPECT_EQ(3, service_.created());
}

TEST_F(StrategyRequestTest, OnlyInvalidCandidatesAreNothingToOrderWithAMessageEach) {
  // Shenzhen is not part of this loop, since it returns 0 and logs no message for the same input.
  for (bool futures : {false, true}) {
    SCOPED_TRACE(futures ? "futures" : "Shanghai");
    capture_.Clear();
    strategy_.ClearEntrustLists();
    const char* market = futures ? "7" : "1";
    // The conditional yields a reference to one of the two maps, so Fill changes the strategy's
    // own list.
    Fill(futures ? strategy_.si_entrust() : strategy_.sh_entrust(),
         {Candidate("A1", market, 0.0, 0.2), Candidate("B2", market, 0.1, -0.2)});
    hostapi::IMessage* request = NewRequest();
    // The result has to be 100 even though the request is complete, because that value alone tells
    // the caller not to send it.
    EXPECT_EQ(100, futures ? strategy_.PackSiEntrust(request) : strategy_.PackShEntrust(request));
    // Packed and closed, but there is no row to send.
    EXPECT_TRUE(Finished(request));
    const host::Packet& packet = PacketOf(request);
    ASSERT_EQ(2u, packet.datasets.size());
    EXPECT_EQ(2, host::ValueAsInteger(packet.datasets[0].rows.at(0), 0));
    EXPECT_TRUE(packet.datasets[1].rows.empty());
    const std::vector<std::string> expected = {
        "方案序号：17，期权：A1.X委托价格不符，无法下达委托",
        "方案序号：17，期权：B2.X委托价格不符，无法下达委托"};
    EXPECT_EQ(expected, MismatchMessages());
    const int at = RecordIndex("当前可委托数量为0");
    ASSERT_GE(at, 0);
    EXPECT_NE(std::string::npos, capture_.records()[at].find("WARN"));
    Release(request);
  }
}

TEST_F(StrategyRequestTest, QuoteRequestKeysAreTheRowsOfTheFuturesRequest) {
  // Packing rebuilds the key map under this run strategy. It has to be set before the first build.
  param_.iRunStrategy = kRunStrategyAnswerRequests;
  Fill(strategy_.si_entrust(), {Candidate("F1", "7", 1.0, 1.2), Candidate("F2", "7", 0.0, 1.2),
                                Candidate("F3", "7", 2.0, 2.2), Candidate("F4", "7", 3.0, 3.2),
                                Candidate("F5", "7", 4.0, 4.2)});
  strategy_.si_entrust()["F4"].iSaleAmount = 0;
  // Numbered as a strategy creates them: 2 and 4 will not be sent.
  int created = 0;
  // Sets up keys 1 to 5 for F1 to F5, the state before packing. The first build has to turn them
  // into 1 for F1, 2 for F3 and 3 for F5.
  for (auto& entry : strategy_.si_entrust()) strategy_.si_seq_entrust()[++created] = &entry.second;

  for (int build = 0; build < 2; ++build) {
    SCOPED_TRACE(build == 0 ? "first build" : "rebuilt with F1 invalid");
    hostapi::IMessage* request = NewRequest();
    EXPECT_EQ(0, strategy_.PackSiEntrust(request));
    const host::Dataset& detail = PacketOf(request).datasets.at(1);
    const EntrustSequenceMap& keys = strategy_.si_seq_entrust();
    // Also catches leftovers: the second build sends two rows, so a key 3 kept from the first
    // build would make the sizes differ.
    ASSERT_EQ(detail.rows.size(), keys.size());
    int key = 0;
    for (const auto& entry : keys) {
      ++key;
      EXPECT_EQ(key, entry.first);  // 1, 2, 3 ... without a gap
      ASSERT_NE(nullptr, entry.second);
      EXPECT_TRUE(entry.second->IsEntrustValid());
      // The map has to point at the candidate in the list and not at a copy, so that a reply
      // handled through the key changes the real one.
      EXPECT_EQ(&strategy_.si_entrust()[entry.second->vc_inter_code], entry.second);
      // The key the reply echoes finds the candidate of that row.
      EXPECT_EQ(host::ValueAsText(detail, detail.rows[key - 1], 6), entry.second->vc_report_code);
    }
    Release(request);
    // Makes F1 invalid for the second build, which moves F3 from key 2 to 1 and F5 from key 3 to
    // 2.
    strategy_.si_entrust()["F1"].dBuyPrice = 0.0;
  }
  EXPECT_EQ("F3", strategy_.si_seq_entrust().at(1)->vc_inter_code);
  EXPECT_EQ("F5", strategy_.si_seq_entrust().at(2)->vc_inter_code);

  // Nothing valid left: no key survives from an earlier build.
  for (auto& entry : strategy_.si_entrust()) entry.second.iBuyAmount = 0;
  hostapi::IMessage* request = NewRequest();
  // Keys are replaced even when the build ends with nothing to order. Otherwise a later reply
  // could be matched to an order that was not sent.
  EXPECT_EQ(100, strategy_.PackSiEntrust(request));
  EXPECT_TRUE(strategy_.si_seq_entrust().empty());
  Release(request);
}

TEST_F(StrategyRequestTest, TheHostsOrderServicesReadEveryPackedOrder) {
  param_.iRunStrategy = kRunStrategyAnswerRequests;
  // Each of the Shanghai and futures lists holds one invalid candidate, so the reader gets
  // requests whose header count is higher than the number of orders in them.
  Fill(strategy_.sh_entrust(), {Candidate("A1", "1", 0.1, 0.2), Candidate("A2", "1", 0.0, 0.2),
                                Candidate("A3", "1", 0.3, 0.4)});
  Fill(strategy_.sz_entrust(), {Candidate("Z1", "2", 0.1, 0.2), Candidate("Z2", "2", 0.5, 0.6)});
  Fill(strategy_.si_entrust(), {Candidate("F1", "7", 0.0, 1.2), Candidate("F2", "7", 2.0, 2.2),
                                Candidate("F3", "7", 3.0, 3.2)});
  hostapi::IMessage* shanghai = NewRequest();
  hostapi::IMessage* futures = NewRequest();
  std::list<hostapi::IMessage*> shenzhen;
  ASSERT_EQ(0, strategy_.PackShEntrust(shanghai));
  ASSERT_EQ(0, strategy_.PackSzEntrust(&shenzhen));
  ASSERT_EQ(0, strategy_.PackSiEntrust(futures));

  // Reused for all the reads below. The expected sizes 4, 1 and 2 hold because each read replaces
  // the entries of the one before.
  std::vector<host::OrderEntry> entries;
  std::string problem;
  ASSERT_EQ(host::kBackendOk, host::ReadOrderRequest(host::OrderExchange::kShanghai,
                                                     PacketOf(shanghai), &entries, &problem))
      << problem;
  ASSERT_EQ(4u, entries.size());
  const char* const shCodes[] = {"A1.X", "A1.X", "A3.X", "A3.X"};
  const double shPrices[] = {0.1, 0.2, 0.3, 0.4};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(entries[i].combined);
    EXPECT_EQ(shCodes[i], entries[i].report_code);
    EXPECT_EQ(kFundId, entries[i].fund_id);
    EXPECT_EQ(kCombiId, entries[i].combi_id);
    EXPECT_EQ(kOperatorNo, entries[i].operator_no);
    EXPECT_EQ(kStockHolder, entries[i].stockholder);
    // A single order is read into the `buy` side whatever its direction, so the sale rows at odd
    // indexes are checked there too: X, amount 20 and the sale price.
    EXPECT_EQ(i % 2 == 0 ? "V" : "X", entries[i].buy.direction);
    EXPECT_EQ(i % 2 == 0 ? 10 : 20, entries[i].buy.amount);
    EXPECT_DOUBLE_EQ(shPrices[i], entries[i].buy.price);
  }

  ASSERT_EQ(2u, shenzhen.size());
  for (hostapi::IMessage* request : shenzhen) {
    ASSERT_EQ(host::kBackendOk, host::ReadOrderRequest(host::OrderExchange::kShenzhen,
                                                       PacketOf(request), &entries, &problem))
        << problem;
    ASSERT_EQ(1u, entries.size());
    EXPECT_TRUE(entries[0].combined);
    EXPECT_EQ(kAssetId, entries[0].asset_id);
    EXPECT_EQ(kSeat, entries[0].seat);
    EXPECT_EQ(10, entries[0].buy.amount);
    EXPECT_EQ(20, entries[0].sale.amount);
    EXPECT_EQ("X", entries[0].sale.direction);
  }

  ASSERT_EQ(host::kBackendOk, host::ReadOrderRequest(host::OrderExchange::kFutures,
                                                     PacketOf(futures), &entries, &problem))
      << problem;
  ASSERT_EQ(2u, entries.size());
  for (const host::OrderEntry& entry : entries) {
    SCOPED_TRACE(entry.report_code);
    EXPECT_EQ("7", entry.market_no);
    EXPECT_EQ(kAssetId, entry.asset_id);
    EXPECT_EQ(kSeat, entry.seat);
    // The row number the back end echoes as the key finds this order.
    ASSERT_EQ(1u, strategy_.si_seq_entrust().count(entry.row_number));
    const EntrustInfo& keyed = *strategy_.si_seq_entrust().at(entry.row_number);
    EXPECT_EQ(keyed.vc_report_code, entry.report_code);
    EXPECT_DOUBLE_EQ(keyed.dBuyPrice, entry.buy.price);
    EXPECT_DOUBLE_EQ(keyed.dSalePrice, entry.sale.price);
    EXPECT_EQ(keyed.iBuyAmount, entry.buy.amount);
    EXPECT_EQ(keyed.iSaleAmount, entry.sale.amount);
  }
  // F1 is invalid, so F2 is sent in the first row and F3 in the second. The keys checked above
  // have moved up in the same way.
  EXPECT_EQ("F2.X", entries[0].report_code);
  Release(shanghai);
  Release(futures);
  ReleaseAll(&shenzhen);
}

TEST_F(StrategyRequestTest, WithoutAMessageObjectNothingIsPackedAndTheFailureIsLogged) {
  // All three lists are filled first, so the result -1 below comes from the missing object and
  // can't be confused with the 100 of an empty list.
  Fill(strategy_.sh_entrust(), {Candidate("A1", "1", 0.1, 0.2)});
  Fill(strategy_.sz_entrust(), {Candidate("Z1", "2", 0.1, 0.2), Candidate("Z2", "2", 0.3, 0.4),
                                Candidate("Z3", "2", 0.5, 0.6)});
  Fill(strategy_.si_entrust(), {Candidate("F1", "7", 1.0, 1.2)});
  EXPECT_EQ(-1, strategy_.PackShEntrust(nullptr));
  EXPECT_EQ(-1, strategy_.PackSiEntrust(nullptr));
  EXPECT_EQ(-1, strategy_.PackSzEntrust(nullptr));
  EXPECT_EQ(1, capture_.RecordsWith("PackShEntrust：主机未提供服务接口或消息对象，委托未打包"));
  EXPECT_EQ(1, capture_.RecordsWith("PackSiEntrust：主机未提供服务接口或消息对象，委托未打包"));
  EXPECT_EQ(1, capture_.RecordsWith("PackSzEntrust：主机未提供服务接口或消息对象，委托未打包"));

  // The host gives no object for the second Shenzhen order: the first stays
  // in the list for the caller to release, and the build fails.
  NoMessageOnCall failing(&service_, 2);
  // Init swaps the service interface but keeps the candidates filled above, so they aren't filled
  // again.
  strategy_.Init("", &param_, &failing, kHostHandle);
  std::list<hostapi::IMessage*> requests;
  EXPECT_EQ(-1, strategy_.PackSzEntrust(&requests));
  ASSERT_EQ(1u, requests.size());
  // Column 7 is the report code in the Shenzhen layout, one place later than in the futures rows.
  EXPECT_EQ("Z1.X", host::ValueAsText(PacketOf(requests.front()).datasets.at(0),
                                      PacketOf(requests.front()).datasets.at(0).rows.at(0), 7));
  EXPECT_EQ(0, capture_.RecordsWith("深交所委托包打包完成"));
  ReleaseAll(&requests);

  // No service interface at all.
  strategy_.Init("", &param_, nullptr, kHostHandle);
  // The candidates are still listed, so -1 shows that the missing interface is reported as a
  // failure and not as nothing to order.
  EXPECT_EQ(-1, strategy_.PackSzEntrust(&requests));
  EXPECT_TRUE(requests.empty());
  // These failures appear in the log only, and the operator's event log gets no entry.
  EXPECT_TRUE(capture_.entries().empty());
}

}  // namespace
}  // namespace strategytest
