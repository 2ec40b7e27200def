// European option prices and Greeks in the Black-Scholes-Merton model with
// a continuous dividend (carry) yield.  The units of every answer are fixed
// here, once, for the whole pricing service:
//   - time to expiry in years of 365 calendar days (see CalendarDays.h);
//   - rate, yield and volatility as fractions per year (0.03 for 3 %);
//   - theta: change of the price over one calendar day (negative when the
//     option loses value as time passes);
//   - vega: change of the price when the volatility rises by 0.01 (one
//     volatility point);
//   - rho: change of the price when the rate rises by 0.01 (one point).
#ifndef STANDINS_HOST_PRICING_BLACKSCHOLES_H_
#define STANDINS_HOST_PRICING_BLACKSCHOLES_H_

namespace host {

constexpr double kDaysPerYear = 365.0;
constexpr double kVegaVolatilityStep = 0.01;
constexpr double kRhoRateStep = 0.01;

enum class OptionRight { kCall, kPut };

struct OptionInputs {
  OptionRight right = OptionRight::kCall;
  double spot = 0.0;        // S, the underlying's price
  double strike = 0.0;      // K
  double rate = 0.0;        // r, continuous, per year
  double volatility = 0.0;  // sigma, per year
  double years = 0.0;       // T
  double yield = 0.0;       // q, continuous dividend or carry yield
};

struct OptionValuation {
  double price = 0.0;
  double delta = 0.0;
  double gamma = 0.0;
  double theta = 0.0;  // per calendar day
  double vega = 0.0;   // per 0.01 of volatility
  double rho = 0.0;    // per 0.01 of rate
};

// Values the option into `*valuation`.  At or after expiry (years <= 0)
// the price is the intrinsic value, delta its limit (1, 1/2 or 0 for a
// call in, at or out of the money; the call's minus 1 for a put) and the
// other Greeks 0.  Returns false, leaving `*valuation` untouched, when the
// option cannot be priced: spot, strike or volatility not positive, an
// input not finite, or an answer that would not be finite.
bool PriceEuropeanOption(const OptionInputs& inputs, OptionValuation* valuation);

}  // namespace host

#endif  // STANDINS_HOST_PRICING_BLACKSCHOLES_H_
