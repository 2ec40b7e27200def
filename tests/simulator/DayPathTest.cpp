// The underlyings' path over a day and the option quotes over it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DayPath.h"
#include "TradingDay.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "pricing/BlackScholes.h"

namespace {

// Seconds since midnight, the scale of kDayClockStart and kDayRunEnd: At(9, 30, 0) is 34200.
int At(int h, int m, int s) { return h * 3600 + m * 60 + s; }

mdserver::Instrument Underlying(const std::string& code, double price, double volatility) {
  mdserver::Instrument instrument;
  instrument.kind = mdserver::InstrumentKind::kUnderlying;
  instrument.report_code = code;
  instrument.market = "1";
  instrument.name = code;
  instrument.start_price = price;
  instrument.volatility = volatility;
  return instrument;
}

// Sets neither a start price nor a volatility of the option's own. The pricing test below takes
// the volatility from the underlying instead.
mdserver::Instrument Option(mdserver::InstrumentKind kind, const std::string& code,
                            const std::string& underlying, double strike, int days) {
  mdserver::Instrument instrument;
  instrument.kind = kind;
  instrument.report_code = code;
  instrument.market = "1";
  instrument.name = code;
  instrument.underlying_code = underlying;
  instrument.strike = strike;
  instrument.days_to_expiry = days;
  return instrument;
}

// The order is part of the contract: the two underlyings sit at indexes 0 and 1 and the options
// from index 2 on, which the option-mid test relies on when it picks instruments by position. A
// new underlying has to be matched by a change there. The list is built on the first call and
// shared by reference afterwards.
const std::vector<mdserver::Instrument>& Instruments() {
  static const std::vector<mdserver::Instrument> list = {
      Underlying("510050", 2.5, 0.20),
      Underlying("000300", 3800.0, 0.15),
      Option(mdserver::InstrumentKind::kCall, "C1", "510050", 2.5, 30),
      Option(mdserver::InstrumentKind::kPut, "P1", "510050", 2.4, 30),
      Option(mdserver::InstrumentKind::kCall, "C2", "000300", 4000.0, 60),
  };
  return list;
}

// Samples the path once a second with both ends included, so element i is the price at
// kDayClockStart + i and neighbouring elements are one step apart.
std::vector<double> Prices(const sim::DayPath& path, const std::string& code) {
  std::vector<double> prices;
  for (int s = sim::kDayClockStart; s <= sim::kDayRunEnd; ++s) {
    prices.push_back(path.PriceAt(code, s));
  }
  return prices;
}

TEST(DayPath, ASeedGivesTheSamePathTwiceAndAnotherSeedAnother) {
  const sim::DayPath first(Instruments(), 7);
  const sim::DayPath again(Instruments(), 7);
  const sim::DayPath other(Instruments(), 8);
  // The vectors are compared exactly, second by second, so a seed has to reproduce the path to the
  // last bit. For the other seed a single differing second is enough.
  EXPECT_EQ(Prices(first, "510050"), Prices(again, "510050"));
  EXPECT_EQ(Prices(first, "000300"), Prices(again, "000300"));
  EXPECT_NE(Prices(first, "510050"), Prices(other, "510050"));
  // The day starts at the list's price; an unknown code has none.
  EXPECT_DOUBLE_EQ(2.5, first.PriceAt("510050", sim::kDayClockStart));
  // C1 is in the instrument list, but as an option; the path holds prices for underlyings only and
  // answers 0.0 for it.
  EXPECT_DOUBLE_EQ(0.0, first.PriceAt("C1", At(10, 0, 0)));
}

// Over a day of about 14,400 one-second steps the realised variance is
// within a few per cent of the setting; across several seeds the
// annualised volatility stays within 10 % of it.
TEST(DayPath, TheRealisedVolatilityOverADayIsTheSetting) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    const sim::DayPath path(Instruments(), seed);
    for (const auto& underlying : {std::make_pair("510050", 0.20), std::make_pair("000300", 0.15)}) {
      const std::vector<double> prices = Prices(path, underlying.first);
      double variance = 0;
      // Sums the squared log returns without subtracting a mean. Seconds in which the price stands
      // still add nothing, while the jumps at 09:25 and 13:00 count like any other step.
      for (std::size_t i = 1; i < prices.size(); ++i) {
        const double r = std::log(prices[i] / prices[i - 1]);
        variance += r * r;
      }
      // One day's variance times the trading days in a year gives the annual variance, and its
      // root is comparable with the setting. For 0.20 the accepted range is 0.18 to 0.22, for 0.15
      // it is 0.135 to 0.165.
      const double annual = std::sqrt(variance * sim::kTradingDaysPerYear);
      EXPECT_NEAR(underlying.second, annual, 0.10 * underlying.second)
          << underlying.first << " seed " << seed;
    }
  }
}

TEST(DayPath, NothingMovesOverTheLunchBreakOrBeforeTheOpeningAuctionsResult) {
  const sim::DayPath path(Instruments(), 3);
  const double at_lunch = path.PriceAt("510050", At(11, 30, 0));
  // ASSERT ends the test at the first moving second; EXPECT could report up to 5400 of them.
  for (int s = At(11, 30, 0); s < At(13, 0, 0); ++s) {
    ASSERT_EQ(at_lunch, path.PriceAt("510050", s)) << s;
  }
  EXPECT_NE(at_lunch, path.PriceAt("510050", At(13, 0, 0)));  // the restart's gap
  for (int s = sim::kDayClockStart; s < At(9, 25, 0); ++s) {
    ASSERT_EQ(2.5, path.PriceAt("510050", s)) << s;
  }
  EXPECT_NE(2.5, path.PriceAt("510050", At(9, 25, 0)));  // the opening auction's result
  // The auction's result holds until 09:30:00, and the first step of continuous trading lands on
  // 09:30:01. That is why the variance test below takes 09:30:01 as its opening second.
  EXPECT_EQ(path.PriceAt("510050", At(9, 25, 0)), path.PriceAt("510050", At(9, 30, 0)));
  EXPECT_NE(path.PriceAt("510050", At(9, 30, 0)), path.PriceAt("510050", At(9, 30, 1)));
  // After the close, the close's price.
  EXPECT_EQ(path.PriceAt("510050", At(15, 0, 0)), path.PriceAt("510050", sim::kDayRunEnd));
}

TEST(DayPath, TheDaysVarianceIsUShaped) {
  double total = 0;
  // A share belongs to the step that ends at second s, so the sum starts one second after the
  // day's clock does.
  for (int s = sim::kDayClockStart + 1; s <= sim::kDayRunEnd; ++s) {
    total += sim::DayPath::VarianceShare(s);
  }
  EXPECT_NEAR(1.0, total, 1e-9);
  const double open = sim::DayPath::VarianceShare(At(9, 30, 1));
  const double noon = sim::DayPath::VarianceShare(At(11, 29, 59));
  const double close = sim::DayPath::VarianceShare(At(15, 0, 0));
  EXPECT_NEAR(3.0, open / noon, 0.01);
  EXPECT_NEAR(3.0, close / noon, 0.01);
  EXPECT_LT(sim::DayPath::VarianceShare(At(10, 30, 0)), open);
  // Outside trading the share has to be exactly zero, not merely small, or the price would creep
  // over lunch and after the close.
  EXPECT_EQ(0.0, sim::DayPath::VarianceShare(At(12, 0, 0)));
  EXPECT_EQ(0.0, sim::DayPath::VarianceShare(At(15, 0, 30)));
}

// The feed quotes the options over the path: each option's mid is the
// host's pricing service's Black-Scholes value at the path's price, within
// the market's own noise (a tick of jitter and half the 1 % spread) and on
// the option tick grid.
TEST(DayPath, TheMarketsOptionMidsFollowThePricingService) {
  const sim::DayPath path(Instruments(), 11);
  mdserver::QuoteFeed feed(Instruments(), 11);
  const double tick = mdserver::QuoteFeed::TickOf(mdserver::InstrumentKind::kCall);
  // The times rise because the same feed is stepped forward through the day, and the lambda hands
  // it the path's price for each underlying at that second.
  for (int s : {At(9, 31, 0), At(10, 45, 0), At(13, 30, 0), At(14, 59, 0)}) {
    feed.StepTo([&](const mdserver::Instrument& underlying) {
      return path.PriceAt(underlying.report_code, s);
    });
    for (std::size_t i = 2; i < Instruments().size(); ++i) {
      const mdserver::Instrument& option = Instruments()[i];
      const mdserver::Instrument& underlying =
          option.underlying_code == "510050" ? Instruments()[0] : Instruments()[1];
      host::OptionInputs inputs;
      inputs.right = option.kind == mdserver::InstrumentKind::kCall ? host::OptionRight::kCall
                                                                    : host::OptionRight::kPut;
      inputs.spot = path.PriceAt(underlying.report_code, s);
      inputs.strike = option.strike;
      inputs.rate = 0.03;
      // The option's own volatility is unset, so the underlying's goes into the formula.
      inputs.volatility = underlying.volatility;
      inputs.years = option.days_to_expiry / host::kDaysPerYear;
      host::OptionValuation valuation;
      ASSERT_TRUE(host::PriceEuropeanOption(inputs, &valuation));
      mdserver::Quote quote;
      ASSERT_TRUE(feed.GetQuote(option.report_code, &quote));
      const double mid = (quote.bid_price[0] + quote.ask_price[0]) / 2;
      // The relative part, 0.6 %, covers the half spread of 0.5 % and leaves 0.1 % over; the two
      // ticks cover the jitter and the rounding to the grid.
      EXPECT_NEAR(valuation.price, mid, 2 * tick + 0.006 * valuation.price)
          << option.report_code << " at " << s;
      // std::remainder gives the signed distance to the nearest multiple of the tick, so a price a
      // hair below a grid point yields a tiny negative number. With fmod it would yield almost a
      // whole tick and fail.
      EXPECT_NEAR(0.0, std::remainder(quote.bid_price[0], tick), 1e-9) << option.report_code;
      EXPECT_NEAR(0.0, std::remainder(quote.ask_price[0], tick), 1e-9) << option.report_code;
      EXPECT_LT(quote.bid_price[0], quote.ask_price[0]) << option.report_code;
    }
  }
}

}  // namespace
