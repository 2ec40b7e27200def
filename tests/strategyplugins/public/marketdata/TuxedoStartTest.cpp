// The Tuxedo start of a scheme with the process-wide binding, client and
// settings: the settings come from if-config.xml in the current directory,
// read once per process, so this program holds a single test.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "LiveServiceFixture.h"
#include "MarketDataLogCheck.h"
#include "marketdata/MarketData.h"
#include "marketdata/TuxedoClient.h"
#include "pvlog/LogService.h"

namespace {

using MarketDataStartTest = LiveServiceFixture;

TEST_F(MarketDataStartTest, JoinsWithTheConfiguredAddressAndPassword) {
  // In TUXEDO mode only the listener before the first ';' is used.
  scratch_.WriteFile("if-config.xml",
                     "<if-config><KxAppServer><TuxedoIp>" + Address() +
                         ";127.0.0.1:1</TuxedoIp><TuxedoPassword>" +
                         MdServerProcess::kPassword +
                         "</TuxedoPassword></KxAppServer></if-config>");
  ASSERT_EQ(0, initTuxedoRuntimeEnviroment());
  EXPECT_EQ(0u, SleptMs());

  CMarketData market_data;
  ASSERT_EQ(0, market_data.GetMarketData({{"10000001", "1"}}));
  EXPECT_NE(nullptr, market_data.FindQuote("10000001"));

  // A second start joins again, with the same settings.
  ASSERT_EQ(0, initTuxedoRuntimeEnviroment());
  const auto messages = capture_.messages();
  EXPECT_EQ(2, CountMessages(messages, kPVLogLevelDebug, "[initTuxedoRuntimeEnviroment]Enter"));
  EXPECT_EQ(2, CountMessages(messages, kPVLogLevelDebug, "[initTuxedoRuntimeEnviroment]Leave"));
  EXPECT_EQ(0, CountContaining(messages, MdServerProcess::kPassword));
  EXPECT_EQ(0, CountContaining(messages, "127.0.0.1:1"));
}

}  // namespace
