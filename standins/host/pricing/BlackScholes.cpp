/*
 * Computes the price and Greeks of a European option from closed formulas. PriceEuropeanOption
 * first refuses inputs the formulas cannot take, then chooses AtExpiry or BeforeExpiry, and copies
 * the result out only if all its figures are finite. No state is kept between calls.
 */
#include "pricing/BlackScholes.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr double kInverseSqrtTwo = 0.70710678118654752440;
constexpr double kInverseSqrtTwoPi = 0.39894228040143267794;

// Standard normal distribution function; erfc keeps both tails accurate,
// so that N(x) + N(-x) is 1 to rounding, which put-call parity relies on.
double NormalCdf(double x) { return 0.5 * std::erfc(-x * kInverseSqrtTwo); }

double NormalDensity(double x) { return kInverseSqrtTwoPi * std::exp(-0.5 * x * x); }

bool AllFinite(const OptionValuation& v) {
  return std::isfinite(v.price) && std::isfinite(v.delta) && std::isfinite(v.gamma) &&
         std::isfinite(v.theta) && std::isfinite(v.vega) && std::isfinite(v.rho);
}

// The value at expiry: what exercising gives now.
OptionValuation AtExpiry(const OptionInputs& in) {
  OptionValuation v;
  // With spot 90 and strike 100 this is 0, so a put gets price 10 and delta -1. The Greeks not set
  // here keep their initial 0.
  double call_delta = in.spot > in.strike ? 1.0 : (in.spot < in.strike ? 0.0 : 0.5);
  if (in.right == OptionRight::kCall) {
    v.price = std::max(in.spot - in.strike, 0.0);
    v.delta = call_delta;
  } else {
    v.price = std::max(in.strike - in.spot, 0.0);
    v.delta = call_delta - 1.0;
  }
  return v;
}

OptionValuation BeforeExpiry(const OptionInputs& in) {
  const double s = in.spot;
  const double k = in.strike;
  const double t = in.years;
  const double sigma = in.volatility;
  const double root_t = std::sqrt(t);
  const double spread = sigma * root_t;
  // For spot and strike 100, rate 0.05, yield 0, volatility 0.2 and one year, spread is 0.2, d1 is
  // 0.07 / 0.2 = 0.35 and d2 is 0.15, which prices the call at about 10.45.
  const double d1 = (std::log(s / k) + (in.rate - in.yield + 0.5 * sigma * sigma) * t) / spread;
  const double d2 = d1 - spread;
  const double carry_discount = std::exp(-in.yield * t);
  const double rate_discount = std::exp(-in.rate * t);
  const double forward_spot = s * carry_discount;   // S e^{-qT}
  const double present_strike = k * rate_discount;  // K e^{-rT}
  const double density = NormalDensity(d1);

  OptionValuation v;
  // Gamma and vega are the same for a call and a put, so they are computed ahead of the branch.
  v.gamma = carry_discount * density / (s * spread);
  v.vega = forward_spot * density * root_t * kVegaVolatilityStep;
  // Time decay per year common to both rights.
  const double decay = -forward_spot * density * sigma / (2.0 * root_t);
  double theta_per_year;
  if (in.right == OptionRight::kCall) {
    const double n1 = NormalCdf(d1);
    const double n2 = NormalCdf(d2);
    v.price = forward_spot * n1 - present_strike * n2;
    v.delta = carry_discount * n1;
    theta_per_year = decay - in.rate * present_strike * n2 + in.yield * forward_spot * n1;
    v.rho = t * present_strike * n2 * kRhoRateStep;
  } else {
    // Evaluating N(-d) directly keeps the digits that 1 - N(d) would lose when N(d) is close to 1.
    const double n1 = NormalCdf(-d1);
    const double n2 = NormalCdf(-d2);
    v.price = present_strike * n2 - forward_spot * n1;
    v.delta = -carry_discount * n1;
    theta_per_year = decay + in.rate * present_strike * n2 - in.yield * forward_spot * n1;
    v.rho = -t * present_strike * n2 * kRhoRateStep;
  }
  v.theta = theta_per_year / kDaysPerYear;
  // Far out of the money the difference of the two terms may round below 0.
  v.price = std::max(v.price, 0.0);
  return v;
}

}  // namespace

bool PriceEuropeanOption(const OptionInputs& inputs, OptionValuation* valuation) {
  if (!std::isfinite(inputs.spot) || !std::isfinite(inputs.strike) ||
      !std::isfinite(inputs.rate) || !std::isfinite(inputs.volatility) ||
      !std::isfinite(inputs.years) || !std::isfinite(inputs.yield)) {
    return false;
  }
  if (inputs.spot <= 0.0 || inputs.strike <= 0.0 || inputs.volatility <= 0.0) return false;
  OptionValuation v;
  // The product can round to 0 even for positive inputs, and BeforeExpiry divides by it, so such
  // an option is valued as at expiry.
  if (inputs.years <= 0.0 || inputs.volatility * std::sqrt(inputs.years) == 0.0) {
    v = AtExpiry(inputs);
  } else {
    v = BeforeExpiry(inputs);
  }
  // Finite inputs can still overflow: a rate of -10 over 100 years makes the discount factor
  // exp(1000), which is infinite.
  if (!AllFinite(v)) return false;
  *valuation = v;
  return true;
}

}  // namespace host
