// The Black-Scholes-Merton pricer: textbook values, an independent price
// by quadrature, Greeks against finite differences of the price, the units
// of theta, vega and rho, put-call parity and the edges.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pricing/BlackScholes.h"

namespace {

using host::OptionInputs;
using host::OptionRight;
using host::OptionValuation;

// The arguments are spot, strike, rate, volatility, years to expiry and yield. Rates and
// volatility are fractions, so 0.10 means 10 %. All but the first are doubles, so a swapped pair
// compiles unnoticed.
OptionInputs Inputs(OptionRight right, double s, double k, double r, double sigma, double t,
                    double q = 0.0) {
  OptionInputs in;
  in.right = right;
  in.spot = s;
  in.strike = k;
  in.rate = r;
  in.volatility = sigma;
  in.years = t;
  in.yield = q;
  return in;
}

// For inputs that must be accepted. A refusal fails the test but does not stop it, so the caller
// goes on with whatever `v` holds.
OptionValuation Value(const OptionInputs& in) {
  OptionValuation v;
  EXPECT_TRUE(host::PriceEuropeanOption(in, &v));
  return v;
}

double Price(const OptionInputs& in) { return Value(in).price; }

// The discounted expected payoff under the risk-neutral lognormal law, by
// Simpson's rule over the standard normal variable, from the kink of the
// payoff outwards.  Knows nothing of the closed form.
double PriceByQuadrature(const OptionInputs& in) {
  // The log of the terminal price is ln(spot) + drift + spread * z with z standard normal. The
  // half-variance term makes the expected terminal price equal the forward.
  const double drift = (in.rate - in.yield - 0.5 * in.volatility * in.volatility) * in.years;
  const double spread = in.volatility * std::sqrt(in.years);
  // The z at which the terminal price equals the strike. For S = 42, K = 40, r = 0.10, sigma =
  // 0.20, T = 0.5 the drift is 0.04 and the spread 0.1414, so the kink is at about -0.63.
  // Volatility and years must be positive, or this divides by zero.
  const double kink = (std::log(in.strike / in.spot) - drift) / spread;
  const bool call = in.right == OptionRight::kCall;
  // A call pays above the kink and a put below it. Integrating only that side keeps the integrand
  // smooth, which Simpson's rule needs for its accuracy; 12 standard deviations stand in for
  // infinity, as the density there is negligible.
  const double from = call ? kink : -12.0;
  const double to = call ? 12.0 : kink;
  // Must be even, because Simpson's rule works on pairs of intervals.
  const int steps = 20000;
  const double h = (to - from) / steps;
  auto integrand = [&](double z) {
    const double terminal = in.spot * std::exp(drift + spread * z);
    const double payoff = call ? terminal - in.strike : in.strike - terminal;
    // At the kink itself rounding can make the payoff slightly negative, so it is cut at 0.
    return std::max(payoff, 0.0) * std::exp(-0.5 * z * z) / std::sqrt(2.0 * M_PI);
  };
  double sum = integrand(from) + integrand(to);
  // Simpson weights: 1 for both ends, 4 for odd points and 2 for even ones. The common factor h /
  // 3 is applied together with the discounting.
  for (int i = 1; i < steps; ++i) sum += integrand(from + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
  return std::exp(-in.rate * in.years) * sum * h / 3.0;
}

TEST(HostPricingBlackScholesTest, TextbookPricesOfTheStandardExample) {
  // S = 42, K = 40, r = 10 %, sigma = 20 %, half a year.
  EXPECT_NEAR(4.76, Price(Inputs(OptionRight::kCall, 42, 40, 0.10, 0.20, 0.5)), 0.005);
  // The tolerance is half of the last printed digit. The two prices also agree with parity: 4.76 -
  // 0.81 = 3.95, and 42 - 40 * exp(-0.05) is 3.951.
  EXPECT_NEAR(0.81, Price(Inputs(OptionRight::kPut, 42, 40, 0.10, 0.20, 0.5)), 0.005);
}

TEST(HostPricingBlackScholesTest, TextbookGreeksInTheServiceUnits) {
  // S = 49, K = 50, r = 5 %, sigma = 20 %, 20 weeks: a call's Greeks per
  // year and per 1.0 are delta 0.522, gamma 0.066, theta -4.31, vega 12.1,
  // rho 8.91; here theta is per day and vega and rho per 0.01.
  OptionValuation v = Value(Inputs(OptionRight::kCall, 49, 50, 0.05, 0.20, 0.3846));
  EXPECT_NEAR(2.40, v.price, 0.005);
  EXPECT_NEAR(0.522, v.delta, 0.0005);
  EXPECT_NEAR(0.066, v.gamma, 0.0005);
  // The tolerance is scaled by 365 as well, so it still means half a unit in the last digit of
  // -4.31.
  EXPECT_NEAR(-4.31 / 365.0, v.theta, 0.005 / 365.0);
  EXPECT_NEAR(0.121, v.vega, 0.0005);
  EXPECT_NEAR(0.0891, v.rho, 0.00005);
}

struct Case {
  // Becomes part of the test's name, so it must be unique and use only letters and digits.
  const char* name;
  OptionInputs in;
};

// GoogleTest finds this overload by argument type and prints the name in messages; otherwise it
// would dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  return {
      {"CallInTheMoney", Inputs(OptionRight::kCall, 42, 40, 0.10, 0.20, 0.5)},
      {"PutInTheMoney", Inputs(OptionRight::kPut, 2.45, 2.6, 0.03, 0.25, 0.12)},
      {"CallOutOfTheMoneyWithYield", Inputs(OptionRight::kCall, 3.9, 4.2, 0.02, 0.35, 0.3, 0.015)},
      {"PutAtTheMoneyLong", Inputs(OptionRight::kPut, 100, 100, 0.05, 0.30, 2.0, 0.01)},
      {"CallShortExpiry", Inputs(OptionRight::kCall, 2.5, 2.45, 0.03, 0.18, 7.0 / 365.0)},
      {"PutNegativeRate", Inputs(OptionRight::kPut, 50, 55, -0.005, 0.4, 0.75)},
  };
}

class HostPricingBlackScholesCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostPricingBlackScholesCaseTest, PriceMatchesAnIndependentQuadrature) {
  const OptionInputs& in = GetParam().in;
  EXPECT_NEAR(PriceByQuadrature(in), Price(in), 1e-6);
}

TEST_P(HostPricingBlackScholesCaseTest, GreeksMatchFiniteDifferencesOfThePrice) {
  const OptionInputs in = GetParam().in;
  const OptionValuation v = Value(in);
  // The pointer to member lets one helper move any single input on a copy, leaving the others and
  // `in` as they were.
  auto shifted_value = [&](double OptionInputs::*field, double by) {
    OptionInputs moved = in;
    moved.*field += by;
    return Value(moved);
  };
  auto shifted = [&](double OptionInputs::*field, double by) {
    return shifted_value(field, by).price;
  };
  // A step small against the width of the underlying's distribution.
  const double ds = 1e-4 * in.spot * in.volatility * std::sqrt(in.years);
  EXPECT_NEAR((shifted(&OptionInputs::spot, ds) - shifted(&OptionInputs::spot, -ds)) / (2 * ds),
              v.delta, 1e-6);
  // Gamma is taken as the slope of delta, which was just checked against the price. A second
  // difference of the price would divide by ds squared and magnify the rounding error.
  EXPECT_NEAR((shifted_value(&OptionInputs::spot, ds).delta -
               shifted_value(&OptionInputs::spot, -ds).delta) / (2 * ds),
              v.gamma, 1e-6);
  // In years, and far below the shortest expiry of the cases (7 / 365, about 0.019), so the
  // shifted option has not expired.
  const double dt = 1e-5;
  // Theta is the change as the expiry comes nearer: minus d/dT, per day.
  EXPECT_NEAR(-(shifted(&OptionInputs::years, dt) - shifted(&OptionInputs::years, -dt)) /
                  (2 * dt) / host::kDaysPerYear,
              v.theta, 1e-6);
  const double dv = 1e-5;
  // The difference quotient is a slope per 1.0 of volatility; the step constant brings it to the
  // unit in which the pricer reports vega. Rho is handled the same way below.
  EXPECT_NEAR((shifted(&OptionInputs::volatility, dv) - shifted(&OptionInputs::volatility, -dv)) /
                  (2 * dv) * host::kVegaVolatilityStep,
              v.vega, 1e-6);
  const double dr = 1e-5;
  EXPECT_NEAR((shifted(&OptionInputs::rate, dr) - shifted(&OptionInputs::rate, -dr)) / (2 * dr) *
                  host::kRhoRateStep,
              v.rho, 1e-6);
}

TEST_P(HostPricingBlackScholesCaseTest, UnitsAreOneDayAndOnePoint) {
  // Each Greek is close to the price change over its own unit, centred.
  const OptionInputs in = GetParam().in;
  const OptionValuation v = Value(in);
  OptionInputs nearer = in, farther = in;
  // Half a day on either side gives a distance of one full day; the 7-day case is priced at 6.5
  // and 7.5 days. Nearer minus farther gives theta its sign.
  nearer.years -= 0.5 / 365.0;
  farther.years += 0.5 / 365.0;
  // The bound is 0.1 % of the Greek, for the curvature over a whole unit, plus a small absolute
  // part for Greeks close to 0.
  EXPECT_NEAR(Price(nearer) - Price(farther), v.theta, 1e-3 * std::fabs(v.theta) + 1e-7);
  OptionInputs lower = in, higher = in;
  lower.volatility -= 0.005;
  higher.volatility += 0.005;
  EXPECT_NEAR(Price(higher) - Price(lower), v.vega, 1e-3 * std::fabs(v.vega) + 1e-7);
  // Resets both copies, so that the volatility shift does not carry over into the rate comparison.
  lower = higher = in;
  lower.rate -= 0.005;
  higher.rate += 0.005;
  EXPECT_NEAR(Price(higher) - Price(lower), v.rho, 1e-3 * std::fabs(v.rho) + 1e-7);
}

// Each case is priced as a call and as a put, whatever its own right is. Parity is an identity:
// call minus put equals the discounted spot minus the discounted strike, so only rounding is
// allowed as a difference.
TEST_P(HostPricingBlackScholesCaseTest, CallAndPutKeepParity) {
  OptionInputs call = GetParam().in;
  call.right = OptionRight::kCall;
  OptionInputs put = call;
  put.right = OptionRight::kPut;
  const OptionValuation c = Value(call);
  const OptionValuation p = Value(put);
  const double carry = std::exp(-call.yield * call.years);
  EXPECT_NEAR(c.price - p.price,
              call.spot * carry - call.strike * std::exp(-call.rate * call.years), 1e-12);
  // Differentiating parity by spot leaves exp(-qT) for delta, and 0 for gamma and vega, which are
  // therefore equal for both rights.
  EXPECT_NEAR(c.delta - p.delta, carry, 1e-12);
  EXPECT_NEAR(c.gamma, p.gamma, 1e-12);
  EXPECT_NEAR(c.vega, p.vega, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Options, HostPricingBlackScholesCaseTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

struct ExpiryCase {
  const char* name;
  OptionRight right;
  double spot;
  double years;
  double price;
  double delta;
};

void PrintTo(const ExpiryCase& c, std::ostream* os) { *os << c.name; }

class HostPricingBlackScholesExpiryTest : public ::testing::TestWithParam<ExpiryCase> {};

// With no time left the price is the intrinsic value and the other Greeks vanish. Delta is 0 or 1
// in size, and half way, 0.5 for a call and -0.5 for a put, when spot equals the strike of 2.5.
// Negative years must give the same as 0.
TEST_P(HostPricingBlackScholesExpiryTest, GivesIntrinsicValueAndDeltaLimit) {
  const ExpiryCase& c = GetParam();
  OptionValuation v = Value(Inputs(c.right, c.spot, 2.5, 0.03, 0.25, c.years));
  // Not an exact comparison, because 2.7 - 2.5 in binary floating point differs slightly from 0.2.
  EXPECT_NEAR(c.price, v.price, 1e-15);
  EXPECT_DOUBLE_EQ(c.delta, v.delta);
  EXPECT_EQ(0.0, v.gamma);
  EXPECT_EQ(0.0, v.theta);
  EXPECT_EQ(0.0, v.vega);
  EXPECT_EQ(0.0, v.rho);
}

INSTANTIATE_TEST_SUITE_P(
    Strike2500, HostPricingBlackScholesExpiryTest,
    ::testing::Values(ExpiryCase{"CallIn", OptionRight::kCall, 2.7, 0.0, 0.2, 1.0},
                      ExpiryCase{"CallAt", OptionRight::kCall, 2.5, 0.0, 0.0, 0.5},
                      ExpiryCase{"CallOut", OptionRight::kCall, 2.3, 0.0, 0.0, 0.0},
                      ExpiryCase{"PutIn", OptionRight::kPut, 2.3, 0.0, 0.2, -1.0},
                      ExpiryCase{"PutAt", OptionRight::kPut, 2.5, 0.0, 0.0, -0.5},
                      ExpiryCase{"PutOut", OptionRight::kPut, 2.7, 0.0, 0.0, 0.0},
                      ExpiryCase{"CallPastExpiry", OptionRight::kCall, 2.7, -3.0 / 365, 0.2, 1.0},
                      ExpiryCase{"PutPastExpiry", OptionRight::kPut, 2.7, -1.0, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<ExpiryCase>& info) { return std::string(info.param.name); });

TEST(HostPricingBlackScholesTest, RefusesWhatCannotBePricedAndLeavesTheAnswerAlone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<OptionInputs> refused = {
      Inputs(OptionRight::kCall, 0, 40, 0.1, 0.2, 0.5),
      Inputs(OptionRight::kCall, -42, 40, 0.1, 0.2, 0.5),
      Inputs(OptionRight::kPut, 42, 0, 0.1, 0.2, 0.5),
      Inputs(OptionRight::kPut, 42, -40, 0.1, 0.2, 0.5),
      Inputs(OptionRight::kCall, 42, 40, 0.1, 0, 0.5),
      Inputs(OptionRight::kPut, 42, 40, 0.1, -0.2, 0.5),
      Inputs(OptionRight::kCall, nan, 40, 0.1, 0.2, 0.5),
      Inputs(OptionRight::kCall, 42, inf, 0.1, 0.2, 0.5),
      Inputs(OptionRight::kCall, 42, 40, nan, 0.2, 0.5),
      Inputs(OptionRight::kCall, 42, 40, 0.1, inf, 0.5),
      Inputs(OptionRight::kCall, 42, 40, 0.1, 0.2, inf),
      Inputs(OptionRight::kPut, 42, 40, 0.1, 0.2, 0.5, nan),
      // Also at expiry: an option without a price or strike is not valued.
      Inputs(OptionRight::kCall, 0, 40, 0.1, 0.2, 0.0),
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    OptionValuation v;
    // A marker value: if it is still there after the refusal, the pricer has not written a price.
    v.price = 123.0;
    EXPECT_FALSE(host::PriceEuropeanOption(refused[i], &v)) << "case " << i;
    EXPECT_EQ(123.0, v.price) << "case " << i;
  }
}

// A combination may be refused or priced, but if it is priced, each result has to be finite. The
// extremes are chosen to drive intermediate products, quotients and exponentials towards overflow
// and underflow.
TEST(HostPricingBlackScholesTest, ExtremeInputsNeverGiveNanOrInfinity) {
  const double spots[] = {1e-300, 1e-6, 2.5, 1e6, 1e300};
  const double vols[] = {1e-9, 0.25, 10.0, 1e150};
  const double years[] = {1e-300, 1e-12, 1.0 / 365, 1.0, 100.0, 1e300};
  const double rates[] = {-1.0, 0.0, 0.03, 1.0};
  int priced = 0;
  for (OptionRight right : {OptionRight::kCall, OptionRight::kPut}) {
    for (double s : spots) {
      for (double sigma : vols) {
        for (double t : years) {
          for (double r : rates) {
            OptionValuation v;
            if (!host::PriceEuropeanOption(Inputs(right, s, 2.5, r, sigma, t), &v)) continue;
            ++priced;
            const double all[] = {v.price, v.delta, v.gamma, v.theta, v.vega, v.rho};
            for (double value : all) {
              ASSERT_TRUE(std::isfinite(value))
                  << "S " << s << " sigma " << sigma << " T " << t << " r " << r;
            }
            EXPECT_GE(v.price, 0.0);
          }
        }
      }
    }
  }
  // Without this the test would also pass if the pricer refused all combinations.
  EXPECT_GT(priced, 0);
}

TEST(HostPricingBlackScholesTest, DeepOutOfTheMoneyIsWorthNothingButStaysFinite) {
  // The strike lies about 345 standard deviations away (ln 1000 = 6.9 against a spread of 0.02),
  // so the normal tail underflows and exact zeros can be expected.
  OptionValuation v = Value(Inputs(OptionRight::kCall, 1.0, 1000.0, 0.03, 0.2, 0.01));
  EXPECT_EQ(0.0, v.price);
  EXPECT_EQ(0.0, v.delta);
  OptionValuation p = Value(Inputs(OptionRight::kPut, 1.0, 1000.0, 0.03, 0.2, 0.01));
  // The matching put is certain to be exercised and is worth the discounted strike minus spot,
  // about 998.70.
  EXPECT_NEAR(1000.0 * std::exp(-0.03 * 0.01) - 1.0, p.price, 1e-9);
  EXPECT_NEAR(-1.0, p.delta, 1e-12);
}

}  // namespace
