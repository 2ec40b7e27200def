// A test strategy started like a process starts it, with the quote and
// underlying-price tables in place of the market data and the database,
// and the event log and log records captured.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYFIXTURE_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYFIXTURE_H_

#include <string>

#include <gtest/gtest.h>

#include "StrategyTestSupport.h"

namespace strategytest {

class StrategyFixture : public ::testing::Test {
 protected:
  StrategyFixture() : param_(DefaultParam()) {}

  void SetUp() override {
    ASSERT_TRUE(capture_.attached());
    strategy_.Init("", &param_, nullptr, kHostHandle);
    strategy_.SetQuoteSource(&quotes_);
    strategy_.SetUnderlyingPriceSource(&underlying_);
  }

  // Adds `option` to the strategy's options and returns its code.
  std::string AddOption(const OptionInfo& option) {
    strategy_.option_info()[option.vc_inter_code] = option;
    strategy_.report_market()[option.vc_report_code] = option.c_market_no;
    return option.vc_inter_code;
  }

  Capture capture_;
  BaseParam param_;
  QuoteTable quotes_;
  UnderlyingTable underlying_;
  TestStrategy strategy_;
};

}  // namespace strategytest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_STRATEGYFIXTURE_H_
