// The random draws of the pricing property tests: ticks and spread tables
// of a scheme, options with limits on their grid, raw quotes around them.
// The same seed gives the same draws in the same order.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RANDOMPRICING_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RANDOMPRICING_H_

#include <random>

#include "params/BaseParam.h"

namespace strategytest {

// True when `price` is a whole number of ticks (to a millionth of a tick).
bool OnGrid(double price, double tick);

// One drawn option: its stock type ("(" call, ")" put, "A"), the tick of
// its grid, its limits on that grid and its month type.
struct DrawnOption {
  const char* stock_type;
  double tick;
  double down;
  double up;
  const char* month_type;
};

class RandomPricing {
 public:
  explicit RandomPricing(unsigned seed) : random_(seed) {}

  // New call and put ticks and a new spread table in `param`.
  void DrawGridAndSpreads(BaseParam* param);
  // An option with limits 1 to 3000 ticks apart on the grid `param` gives
  // its stock type.
  DrawnOption DrawOption(const BaseParam& param);
  // A raw quote anywhere from a fifth of the limits' span below the
  // limit-down to a fifth above the limit-up.
  double DrawRawPrice(const DrawnOption& option);
  // An order amount from -1 to 6.
  int DrawAmount();

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<int> pick_tick_{0, 6};
  std::uniform_int_distribution<int> pick_stock_{0, 2};
  std::uniform_int_distribution<int> pick_month_{0, 5};
  std::uniform_int_distribution<int> limit_ticks_{1, 3000};
  std::uniform_int_distribution<int> amount_{-1, 6};
  std::uniform_real_distribution<double> unit_{0.0, 1.0};
};

}  // namespace strategytest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RANDOMPRICING_H_
