/*
 * Checks the simulated market by stepping a feed from a fixed seed and examining the quotes it
 * then gives. QuotesAfter does the stepping for the tests of repeatability and of the order book,
 * while the unknown code and the option formula are tested directly. The seeds are fixed, so a
 * failure can be repeated.
 */
#include "feed/QuoteFeed.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

using mdserver::Quote;
using mdserver::QuoteFeed;

// Counts the price in ticks and accepts a tiny distance from a whole number, since decimal prices
// are rarely exact in binary: 0.0427 with a tick of 0.0001 is 427 only up to rounding.
bool OnGrid(double price, double tick) {
  return std::fabs(price / tick - std::round(price / tick)) < 1e-6;
}

std::vector<Quote> QuotesAfter(std::uint64_t seed, int steps) {
  const std::vector<mdserver::Instrument> list = mdserver::DefaultInstruments();
  QuoteFeed feed(list, seed);
  for (int i = 0; i < steps; ++i) feed.Step();
  std::vector<Quote> quotes;
  for (const mdserver::Instrument& instrument : list) {
    Quote quote;
    EXPECT_TRUE(feed.GetQuote(instrument.report_code, &quote));
    quotes.push_back(quote);
  }
  return quotes;
}

TEST(MdServerQuoteFeedTest, TheSameSeedGivesTheSameQuotes) {
  const std::vector<Quote> a = QuotesAfter(42, 50);
  const std::vector<Quote> b = QuotesAfter(42, 50);
  const std::vector<Quote> c = QuotesAfter(43, 50);
  ASSERT_EQ(a.size(), b.size());
  bool differs = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].last, b[i].last);
    EXPECT_EQ(a[i].bid_price[0], b[i].bid_price[0]);
    EXPECT_EQ(a[i].ask_qty[4], b[i].ask_qty[4]);
    // One instrument whose last price differs is enough to tell the two seeds apart.
    differs = differs || a[i].last != c[i].last;
  }
  EXPECT_TRUE(differs);
}

TEST(MdServerQuoteFeedTest, BooksAreOrderedInsideTheLimitsOnTheGrid) {
  const std::vector<mdserver::Instrument> list = mdserver::DefaultInstruments();
  const std::vector<Quote> quotes = QuotesAfter(7, 300);
  for (std::size_t i = 0; i < quotes.size(); ++i) {
    const Quote& q = quotes[i];
    const double tick = QuoteFeed::TickOf(list[i].kind);
    SCOPED_TRACE(q.report_code);
    EXPECT_EQ(q.stop_flag, mdserver::kTradingStopFlag);
    EXPECT_EQ(q.market, "1");
    EXPECT_GT(q.last, 0);
    EXPECT_LE(q.down_limit, q.last + 1e-9);
    EXPECT_LE(q.last, q.up_limit + 1e-9);
    EXPECT_LE(q.low, q.high);
    EXPECT_GT(q.busin_amount, 0);
    EXPECT_LT(q.bid_price[0], q.ask_price[0]);
    for (int level = 0; level < kQuoteLevels; ++level) {
      if (q.bid_qty[level] > 0) {
        EXPECT_TRUE(OnGrid(q.bid_price[level], tick));
        EXPECT_GE(q.bid_price[level], q.down_limit - 1e-9);
        if (level > 0) {
          // An empty bid level has price 0, so a filled level behind an empty one fails here: bids
          // must fill from level 0 without gaps.
          EXPECT_LT(q.bid_price[level], q.bid_price[level - 1]);
        }
      } else {
        EXPECT_EQ(q.bid_price[level], 0);
      }
      if (q.ask_qty[level] > 0) {
        EXPECT_TRUE(OnGrid(q.ask_price[level], tick));
        EXPECT_LE(q.ask_price[level], q.up_limit + 1e-9);
        if (level > 0) {
          EXPECT_GT(q.ask_price[level], q.ask_price[level - 1]);
        }
      }
    }
  }
}

TEST(MdServerQuoteFeedTest, UnknownCodeHasNoQuote) {
  QuoteFeed feed(mdserver::DefaultInstruments(), 1);
  Quote quote;
  EXPECT_FALSE(feed.GetQuote("99999999", &quote));
}

TEST(MdServerQuoteFeedTest, BlackScholesKeepsPutCallParity) {
  const double spot = 2.5, strike = 2.6, years = 0.1, rate = 0.03, vol = 0.25;
  const double call = mdserver::BlackScholes(true, spot, strike, years, rate, vol);
  const double put = mdserver::BlackScholes(false, spot, strike, years, rate, vol);
  // The discounted strike is 2.6 * exp(-0.003), about 2.5922, so the call is worth about 0.0922
  // less than the put.
  EXPECT_NEAR(call - put, spot - strike * std::exp(-rate * years), 1e-12);
  EXPECT_NEAR(call, 0.0427, 0.001);
  // With no time left the option is worth its exercise value, 3.0 - 2.0.
  EXPECT_DOUBLE_EQ(mdserver::BlackScholes(true, 3.0, 2.0, 0, rate, vol), 1.0);
}

}  // namespace
