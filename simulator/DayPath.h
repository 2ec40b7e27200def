// The underlyings' path over a trading day, drawn once from a seed: each
// underlying moves as a geometric Brownian motion of its annual volatility
// (the instrument list's), one step per second of its continuous trading
// (09:30-11:30 and 13:00-15:00).  The day's variance follows a U-shaped
// intraday profile, busiest at the open and the close, quietest at noon;
// over the lunch break nothing moves, and the restart at 13:00 and the
// opening auction's result at 09:25 each move the price once (a gap).  The
// same seed and instruments give the same path, whenever and however often
// it is read.
#ifndef SIMULATOR_DAYPATH_H_
#define SIMULATOR_DAYPATH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "feed/Instrument.h"

namespace sim {

// The trading days of a year the volatility is annualised over.
constexpr double kTradingDaysPerYear = 252.0;

class DayPath {
 public:
  DayPath(const std::vector<mdserver::Instrument>& instruments, std::uint64_t seed);

  // The price of the underlying `code` at `seconds_of_day` (the price its
  // last step reached; the start price before the day's first move and for
  // a code that is not an underlying of the list, 0).
  double PriceAt(const std::string& code, int seconds_of_day) const;

  // The share of the day's variance the step into second `seconds_of_day`
  // carries (0 where nothing moves); the shares of a day add up to 1.
  static double VarianceShare(int seconds_of_day);

 private:
  struct Path {
    std::string code;
    double start_price = 0;
    std::vector<double> prices;  // by second from kDayClockStart
  };
  std::vector<Path> paths_;
};

}  // namespace sim

#endif  // SIMULATOR_DAYPATH_H_
