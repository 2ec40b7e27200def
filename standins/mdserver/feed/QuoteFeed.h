// The simulated market: each underlying walks randomly (a geometric
// Brownian motion, one step per served request), each option is quoted over
// five levels around its Black-Scholes value.  The same seed and the same
// sequence of steps give the same quotes.  Thread-safe.
#ifndef STANDINS_MDSERVER_FEED_QUOTEFEED_H_
#define STANDINS_MDSERVER_FEED_QUOTEFEED_H_

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "feed/Instrument.h"
#include "platform/mutex.h"
#include "service/MarketDataColumns.h"

namespace mdserver {

// One instrument's quote, the fields that the reply carries.
struct Quote {
  std::string market;
  std::string report_code;
  std::string name;
  std::string stop_flag;
  double yesterday_close = 0;
  double open = 0;
  double up_limit = 0;
  double down_limit = 0;
  double last = 0;
  double busin_amount = 0;
  double busin_balance = 0;
  double high = 0;
  double low = 0;
  double average = 0;
  double bid_price[kQuoteLevels] = {};
  double ask_price[kQuoteLevels] = {};
  int bid_qty[kQuoteLevels] = {};
  int ask_qty[kQuoteLevels] = {};
};

// The stop flag of an instrument that trades.
extern const char kTradingStopFlag[];

class QuoteFeed {
 public:
  // REQUIRES: `instruments` as ParseInstrumentList returns them.
  QuoteFeed(const std::vector<Instrument>& instruments, std::uint64_t seed);
  QuoteFeed(const QuoteFeed&) = delete;
  QuoteFeed& operator=(const QuoteFeed&) = delete;

  // Moves the market one step on.
  void Step();

  // The current quote of `report_code`; false when the feed does not know
  // the code.
  bool GetQuote(const std::string& report_code, Quote* quote);

  // The price grid of an instrument: 0.0001 for options, 0.001 otherwise.
  static double TickOf(InstrumentKind kind);

 private:
  struct State {
    Instrument instrument;
    double price = 0;  // underlyings: the current price
    Quote quote;
    bool opened = false;
  };

  void Requote(State* state);
  double ModelPrice(const State& state) const;

  platform::Mutex mutex_;
  std::mt19937_64 random_;
  std::map<std::string, State> states_;
  std::vector<std::string> order_;  // underlyings first, as listed
};

// The Black-Scholes value of a European option.
double BlackScholes(bool call, double spot, double strike, double years, double rate,
                    double volatility);

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_FEED_QUOTEFEED_H_
