// A fixture for the concrete strategies (the gather strategy and the three
// modifiers): the strategy started as its process starts it, over a quote
// table, an underlying-price table and the host stand-in's service
// interface, whose pricing service (function 5016) answers theoretical
// prices from a table.  The event log and the log records are captured.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFIERFIXTURE_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFIERFIXTURE_H_

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "StrategyTestSupport.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "message/PacketWriter.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"

namespace strategytest {

// The host's pricing service answering a row for every asked option that
// has a price in the table (theory price; the Greeks fixed).
class TheoryPriceTable final : public host::BackendService {
 public:
  explicit TheoryPriceTable(const std::map<std::string, double>* prices) : prices_(prices) {}
  int Handle(const host::ServiceCall& call, const host::Packet& request,
             host::PacketWriter* reply) override;

 private:
  const std::map<std::string, double>* prices_;
};

template <typename Strategy>
class ConcreteStrategyFixture : public ::testing::Test {
 protected:
  ConcreteStrategyFixture() : param_(DefaultParam()) {}

  void SetUp() override {
    ASSERT_TRUE(capture_.attached());
    ASSERT_TRUE(registry_.Register(5016, std::make_unique<TheoryPriceTable>(&theory_)));
    Start("");
  }
  void TearDown() override {
    EXPECT_EQ(service_.created(), service_.destroyed());
    EXPECT_EQ(0, misuse_.count()) << (misuse_.count() ? misuse_.descriptions()[0] : "");
  }

  // Init with the parameter text `text`, as the process does.
  void Start(const std::string& text) {
    strategy_.Init(text, &param_, &service_, kHostHandle);
    strategy_.SetQuoteSource(&quotes_);
    strategy_.SetUnderlyingPriceSource(&underlying_);
  }
  // Adds `option` to the strategy's options; returns its code.
  std::string AddOption(const OptionInfo& option) {
    strategy_.option_info()[option.vc_inter_code] = option;
    strategy_.report_market()[option.vc_report_code] = option.c_market_no;
    return option.vc_inter_code;
  }
  // A position whose enable amounts are `shortEnable` and `longEnable`.
  void SetPosition(const std::string& code, int shortEnable, int longEnable) {
    PositionInfo& position = strategy_.positions()[code];
    position.vc_inter_code = code;
    position.l_short_enable_amount = shortEnable;
    position.l_long_enable_amount = longEnable;
  }
  // The theoretical prices as the strategy has them after a refresh.
  void LoadTheory() { ASSERT_EQ(0, strategy_.LoadTheoryPrice()); }
  // Entries of the host's event log whose text contains `text`.
  int EntriesWith(const std::string& text) const {
    int count = 0;
    for (const HostEntry& entry : capture_.entries()) {
      count += entry.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  Capture capture_;
  BaseParam param_;
  QuoteTable quotes_;
  UnderlyingTable underlying_;
  std::map<std::string, double> theory_;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  Strategy strategy_;
};

}  // namespace strategytest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MODIFIERFIXTURE_H_
