// The comparisons of prices and ratios used by the quoting strategies and
// the order requests: two doubles closer than kPriceTolerance are equal.
// Every price rule of the strategies goes through these.
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_PRICECOMPARE_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_PRICECOMPARE_H_

#include <cmath>

// Below this difference two prices are the same price.
inline constexpr double kPriceTolerance = 1e-9;

// True when |a - b| < kPriceTolerance.
inline bool PriceEqual(double a, double b) { return std::fabs(a - b) < kPriceTolerance; }

// True when b - a > kPriceTolerance.
inline bool PriceLess(double a, double b) { return b - a > kPriceTolerance; }

// True when a - b > kPriceTolerance.
inline bool PriceGreater(double a, double b) { return a - b > kPriceTolerance; }

// True when a equals b or is less, by the tolerance.
inline bool PriceLessOrEqual(double a, double b) { return PriceEqual(a, b) || PriceLess(a, b); }

// True when a equals b or is greater, by the tolerance.
inline bool PriceGreaterOrEqual(double a, double b) {
  return PriceEqual(a, b) || PriceGreater(a, b);
}

// a / b, or 0 when |b| < kPriceTolerance.
inline double GuardedDivide(double a, double b) {
  return std::fabs(b) < kPriceTolerance ? 0.0 : a / b;
}

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_PRICECOMPARE_H_
