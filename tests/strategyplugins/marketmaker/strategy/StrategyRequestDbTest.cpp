// The request builders' sequence against the real query library stand-in
// over the seeded demo day: GetInfo refreshes the scheme's options, then
// the strategy builds its lists, then the candidates are packed; a failing
// step stops the build with its result and nothing packed.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EmptyPricingService.h"
#include "DbClientTestSupport.h"
#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "message/HostMessage.h"
#include "message/MisuseReport.h"
#include "message/PacketWriter.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"

namespace {

using strategytest::EmptyPricing;

constexpr int kHandle = 7;

// Every option reads the same book; quotes are not under test here.
class FixedQuotes final : public IQuoteSource {
 public:
  // Reports success without reading the code map, so a build in these tests can't fail for want of
  // quotes.
  int Refresh(const std::map<std::string, std::string>&) override { return kResultOk; }
  // Hands out the address of the one member record for every code. The result is not null and
  // stays valid as long as this object lives, which is why the fixture declares quotes_ before
  // strategy_.
  const QuoteRecord* FindQuote(const std::string&) const override { return &quote_; }

 private:
  QuoteRecord quote_;
};


// Builds one candidate per loaded option straight into the list of its
// market (buy 0.1 / sale 0.2, amounts 1), the candidate of `invalid_code`
// with buy price 0; futures candidates are numbered in m_mapSiSeqEntrust as
// they are created.  Notes what it saw.
class ListStrategy final : public CStrategyBase {
 public:
  ~ListStrategy() = default;
  // Neither this method nor GetEntrustDirection supplies anything to the candidates:
  // PrepareEntrustList writes prices and directions itself, so the tests fix exactly what is
  // packed.
  int CalcQuotePrice(double& buy, double& sale, const std::string&) override {
    buy = sale = 0.0;
    return kResultOk;
  }
  int GetEntrustDirection(std::string&, std::string&, const std::string&) override {
    return kResultOk;
  }
  // Stands where a real strategy would choose its orders. It records that it ran and how many
  // options it was given, rebuilds the lists from them, and only then returns `result`. A test
  // that sets `result` to a failure therefore has filled lists at that moment, so an unpacked
  // request is explained by the return value and not by a lack of candidates.
  int PrepareEntrustList() override {
    ++prepared;
    options_seen = m_mapOptionInfo.size();
    // One strategy object serves several schemes in a row within a test. Without this step the
    // candidates of the previous scheme would still be listed and would be packed with the new
    // ones.
    ClearEntrustLists();
    int created = 0;
    for (const auto& entry : m_mapOptionInfo) {
      const OptionInfo& option = entry.second;
      // The option's own market number picks the list, not the scheme being built. An option of
      // another market gets a null list and is skipped, yet it is still counted in options_seen.
      EntrustInfoMap* list = option.c_market_no == kMarketNoShanghai   ? &m_mapShEntrust
                             : option.c_market_no == kMarketNoShenzhen ? &m_mapSzEntrust
                             : option.c_market_no == kMarketNoFutures  ? &m_mapSiEntrust
                                                                       : nullptr;
      if (list == nullptr) continue;
      // The reference points into the map, so the fields set below change the stored candidate and
      // not a copy. The address is also what the futures numbering keeps.
      EntrustInfo& entrust = (*list)[entry.first];
      entrust.vc_inter_code = option.vc_inter_code;
      entrust.vc_report_code = option.vc_report_code;
      entrust.c_market_no = option.c_market_no;
      entrust.iBuyAmount = 1;
      entrust.iSaleAmount = 1;
      // A buy price of 0 is enough to make the whole candidate invalid, although its sale side and
      // both amounts are good.
      entrust.dBuyPrice = entry.first == invalid_code ? 0.0 : 0.1;
      entrust.dSalePrice = 0.2;
      entrust.szBuyDirection = kDirectionBuyOpen;
      entrust.szSaleDirection = kDirectionSaleOpen;
      // Numbers start at 1 and follow creation, counting candidates that packing will drop later.
      // With two futures options this gives keys 1 and 2 even when the first one is invalid.
      if (list == &m_mapSiEntrust) m_mapSiSeqEntrust[++created] = &entrust;
    }
    return result;
  }

  int prepared = 0;
  size_t options_seen = 0;
  std::string invalid_code;
  int result = kResultOk;
};

enum class Exchange { kShanghai, kShenzhen, kFutures };

// The demo's scheme of each exchange: id, combination, run strategy.
struct Scheme {
  Exchange exchange;
  const char* market;
  const char* schemaId;
  const char* combiId;
  int runStrategy;
  const char* firstTrace;
  const char* secondTrace;
  const char* thirdTrace;  // "" for Shenzhen
};

// Order matters: tests that need one particular exchange take it by index, 0 for Shanghai and 2
// for futures.
const Scheme kSchemes[] = {
    {Exchange::kShanghai, "1", "102", "1001", 2, "GetEntrustInParam 获取上交所信息",
     "GetEntrustInParam 获取上交所委托信息", "GetEntrustInParam 上交所委托打包"},
    {Exchange::kShenzhen, "2", "202", "1002", 2, "深交所委托获取信息", "获取深交所委托信息", ""},
    {Exchange::kFutures, "7", "704", "1007", 4, "GetSiCombiEntrustInParam 获取中金所信息",
     "GetSiCombiEntrustInParam 获取中金所委托信息", "GetSiCombiEntrustInParam 中金所委托打包"},
};

class StrategyRequestDbTest : public dbclienttest::DbClientTest {
 protected:
  void SetUp() override {
    DbClientTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function. Without this check the set-up
    // would go on with a host or database that isn't there.
    if (HasFatalFailure()) return;
    ASSERT_NE(nullptr, client_ = InstallDemoDayClient());
    ASSERT_TRUE(registry_.Register(5016, std::make_unique<EmptyPricing>()));
    param_.dCallMinInterval = 0.0001;
    param_.dPutMinInterval = 0.0001;
    param_.szFundId = "1";
    param_.szAssetId = "11";
    param_.szOperatorNo = "1";
    // The strategy gets the address of param_ and not a snapshot. UseScheme can therefore change
    // the scheme later, and the next build uses it without another Init.
    strategy_.Init("", &param_, &service_, kHandle);
    strategy_.SetQuoteSource(&quotes_);
  }
  // Checks after each test that every message object was given back, both those a test asked for
  // and those the Shenzhen builder created. A test that forgets a Release fails here even if its
  // own checks passed.
  void TearDown() override {
    DbClientTest::TearDown();
    EXPECT_EQ(service_.created(), service_.destroyed());
    EXPECT_TRUE(service_.LeftoverMessages().empty());
  }

  void UseScheme(const Scheme& scheme) {
    param_.szMarketNo = scheme.market;
    param_.szSchemaId = scheme.schemaId;
    param_.szCombiId = scheme.combiId;
    param_.iRunStrategy = scheme.runStrategy;
  }

  // Runs the scheme's builder into `request` (Shanghai, futures) or
  // `requests` (Shenzhen).
  int Build(const Scheme& scheme, hostapi::IMessage* request,
            std::list<hostapi::IMessage*>* requests) {
    switch (scheme.exchange) {
      case Exchange::kShanghai:
        return strategy_.GetEntrustInParam(request);
      case Exchange::kShenzhen:
        return strategy_.GetSzCombiEntrustInParam(requests);
      case Exchange::kFutures:
        return strategy_.GetSiCombiEntrustInParam(request);
    }
    return kResultFailed;
  }

  // Returns the message's buffer before destroying the message, since the buffer can't be taken
  // from an object that is gone. The tests call it for packed requests and for requests that were
  // never started.
  static void Release(hostapi::IMessage* message) {
    message->ReleaseBuffer(message->TakeBuffer());
    message->Destroy();
  }
  static const host::Packet& PacketOf(hostapi::IMessage* message) {
    return static_cast<host::HostMessage*>(message)->request();
  }
  static bool Started(hostapi::IMessage* message) {
    return static_cast<host::HostMessage*>(message)->holds_request();
  }

  // Index of the first log record from `from` on that contains `text`, or
  // -1.
  int RecordIndex(const std::string& text, int from = 0) const {
    const std::vector<std::string> records = host_->records();
    for (size_t i = static_cast<size_t>(from); i < records.size(); ++i) {
      if (records[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }

  // The demo day is 2026-01-05; the database's clock stands where both of
  // its quote requests (09:30:00 and 09:31:00, open for 20 seconds) are
  // pending.
  dbclienttest::ScopedVariable now_{"VEXA_QRYDLL_NOW", "2026-01-05 09:30:10"};
  CQrySQL* client_ = nullptr;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  // Keeps pointers to registry_ and misuse_, so both have to be declared above it to be destroyed
  // after it.
  host::HostServiceInterface service_{&registry_, &misuse_};
  BaseParam param_;
  FixedQuotes quotes_;
  // Declared last so that it is destroyed first, while the parameters, quotes and service it
  // points to still exist.
  ListStrategy strategy_;
};

TEST_F(StrategyRequestDbTest, EachBuilderRefreshesThenBuildsTheListThenPacks) {
  for (const Scheme& scheme : kSchemes) {
    SCOPED_TRACE(scheme.schemaId);
    UseScheme(scheme);
    strategy_.prepared = 0;
    // The log grows through all three schemes, and the position trace searched below has the same
    // text for each. Starting at the current size keeps a record of an earlier scheme from
    // matching.
    const int start = static_cast<int>(host_->records().size());
    hostapi::IMessage* request = service_.NewMessage(hostapi::kPluginMessageKind);
    std::list<hostapi::IMessage*> requests;
    EXPECT_EQ(kResultOk, Build(scheme, request, &requests));
    // The strategy built its lists once, from the options GetInfo loaded.
    EXPECT_EQ(1, strategy_.prepared);
    // Guards the count checks below: with no options loaded they would compare 0 with 0 and prove
    // nothing.
    ASSERT_GT(strategy_.options_seen, 0u);
    const int count = static_cast<int>(strategy_.options_seen);
    switch (scheme.exchange) {
      case Exchange::kShanghai: {
        const host::Packet& packet = PacketOf(request);
        ASSERT_EQ(2u, packet.datasets.size());
        EXPECT_EQ(count, host::ValueAsInteger(packet.datasets[0].rows.at(0), 0));
        // Shanghai takes a separate buy and sale row, so 3 options give a header count of 3 but 6
        // detail rows. The futures case further down has one combined row per option, so there the
        // two numbers agree.
        EXPECT_EQ(2u * strategy_.options_seen, packet.datasets[1].rows.size());
        break;
      }
      case Exchange::kShenzhen:
        EXPECT_EQ(strategy_.options_seen, requests.size());
        // The Shenzhen builder creates a message of its own for each order and leaves the spare
        // request alone.
        EXPECT_FALSE(Started(request));
        break;
      case Exchange::kFutures: {
        const host::Packet& packet = PacketOf(request);
        ASSERT_EQ(2u, packet.datasets.size());
        EXPECT_EQ(count, host::ValueAsInteger(packet.datasets[0].rows.at(0), 0));
        EXPECT_EQ(strategy_.options_seen, packet.datasets[1].rows.size());
        break;
      }
    }
    // The steps in their order: refresh (its own traces inside), list, pack.
    const int first = RecordIndex(scheme.firstTrace, start);
    const int position = RecordIndex("CStrategyBase 获取期权持仓信息", start);
    const int second = RecordIndex(scheme.secondTrace, start);
    // A missing trace gives -1, which would pass the "less than" checks. Once the first index is
    // known to be 0 or more, each later index that is greater also proves its record was found.
    ASSERT_GE(first, 0);
    EXPECT_LT(first, position);
    EXPECT_LT(position, second);
    const int third =
        RecordIndex(*scheme.thirdTrace != '\0' ? scheme.thirdTrace : "深交所委托包打包完成", start);
    EXPECT_LT(second, third);
    for (hostapi::IMessage* packed : requests) Release(packed);
    Release(request);
  }
  EXPECT_TRUE(host_->entries().empty());
}

TEST_F(StrategyRequestDbTest, AnsweredQuoteRequestsAreKeyedByTheirRowsNotByCreation) {
  UseScheme(kSchemes[2]);
  // Run by itself only to learn the two option codes, so that one can be marked invalid. The
  // builder below refreshes again and rebuilds the lists.
  ASSERT_EQ(kResultOk, strategy_.GetInfo());
  ASSERT_EQ(2u, strategy_.option_info().size());  // the demo's two open quote requests
  const std::string first = strategy_.option_info().begin()->first;
  const std::string second = strategy_.option_info().rbegin()->first;
  // The strategy numbers this option 1 and the other 2. Packing drops the first, so the second
  // moves from key 2 to key 1, the number of the row it is sent in.
  strategy_.invalid_code = first;
  hostapi::IMessage* request = service_.NewMessage(hostapi::kPluginMessageKind);
  EXPECT_EQ(kResultOk, strategy_.GetSiCombiEntrustInParam(request));
  const host::Dataset& detail = PacketOf(request).datasets.at(1);
  ASSERT_EQ(1u, detail.rows.size());
  // Created second, sent in row 1: the reply's key 1 is this option.
  ASSERT_EQ(1u, strategy_.si_seq_entrust().size());
  const EntrustInfo* answered = strategy_.si_seq_entrust().at(1);
  EXPECT_EQ(second, answered->vc_inter_code);
  EXPECT_EQ(host::ValueAsText(detail, detail.rows[0], 6), answered->vc_report_code);
  ASSERT_EQ(1u, host_->entries().size());
  // A dropped candidate is left out of the request but stays in the list, so its report code can
  // still be read here.
  EXPECT_EQ("方案序号：704，期权：" + strategy_.si_entrust()[first].vc_report_code +
                "委托价格不符，无法下达委托",
            host_->entries()[0].message);
  Release(request);
}

TEST_F(StrategyRequestDbTest, AFailedRefreshStopsTheBuildBeforeTheList) {
  for (const Scheme& scheme : kSchemes) {
    SCOPED_TRACE(scheme.schemaId);
    UseScheme(scheme);
    ASSERT_EQ(kResultOk, strategy_.GetInfo());  // connected: the fault hits the option query
    strategy_.prepared = 0;
    // Taken after the GetInfo above, so that only the traces of the failing build are searched.
    const int start = static_cast<int>(host_->records().size());
    // Armed anew for each scheme. The GetInfo at the start of the next round has to succeed, so
    // the fault must be used up by the build in this round.
    ArmFault(dbclienttest::kFaultFetch, 1, -942);
    hostapi::IMessage* request = service_.NewMessage(hostapi::kPluginMessageKind);
    std::list<hostapi::IMessage*> requests;
    EXPECT_EQ(kResultFailed, Build(scheme, request, &requests));
    EXPECT_EQ(0, strategy_.prepared);
    EXPECT_FALSE(Started(request));
    EXPECT_TRUE(requests.empty());
    EXPECT_GE(RecordIndex(scheme.firstTrace, start), 0);
    EXPECT_LT(RecordIndex(scheme.secondTrace, start), 0);
    ASSERT_FALSE(host_->entries().empty());
    // Messages pile up over the rounds, so the last one is the one that belongs to this scheme.
    EXPECT_EQ(std::string("方案序号：") + scheme.schemaId + "，查询期权属性信息出错，请查看日志",
              host_->entries().back().message);
    Release(request);
  }
}

TEST_F(StrategyRequestDbTest, AFailedListBuildIsPassedOnWithNothingPacked) {
  // The builders have to hand this value back unchanged, not turn it into a general failure code.
  strategy_.result = -3;
  for (const Scheme& scheme : kSchemes) {
    SCOPED_TRACE(scheme.schemaId);
    UseScheme(scheme);
    const int start = static_cast<int>(host_->records().size());
    hostapi::IMessage* request = service_.NewMessage(hostapi::kPluginMessageKind);
    std::list<hostapi::IMessage*> requests;
    EXPECT_EQ(-3, Build(scheme, request, &requests));
    EXPECT_FALSE(Started(request));
    EXPECT_TRUE(requests.empty());
    EXPECT_GE(RecordIndex(scheme.secondTrace, start), 0);
    // Shenzhen has no packing trace of its own in the table. Its closing trace is checked below
    // for all three exchanges.
    if (*scheme.thirdTrace != '\0') {
      EXPECT_LT(RecordIndex(scheme.thirdTrace, start), 0);
    }
    EXPECT_LT(RecordIndex("深交所委托包打包完成", start), 0);
    Release(request);
  }
}

TEST_F(StrategyRequestDbTest, ASchemeWithoutOptionsHasNothingToOrder) {
  UseScheme(kSchemes[0]);
  // Replaces the id UseScheme has just set, so it has to come after that call. The market stays
  // Shanghai.
  param_.szSchemaId = "999";
  hostapi::IMessage* request = service_.NewMessage(hostapi::kPluginMessageKind);
  EXPECT_EQ(kResultNothingToDo, strategy_.GetEntrustInParam(request));
  // An empty refresh is not a failed one: the list step still runs, and the build ends only when
  // the list turns out to hold no candidate.
  EXPECT_EQ(1, strategy_.prepared);
  EXPECT_FALSE(Started(request));
  EXPECT_GE(RecordIndex("当前上交所所需委托的数量为0"), 0);
  ASSERT_EQ(1u, host_->entries().size());
  EXPECT_EQ("方案序号：999，当前方案下所有期权处于涨停（跌停/停牌）状态之一，不报单",
            host_->entries()[0].message);
  Release(request);
}

}  // namespace
