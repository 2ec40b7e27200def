// The simulated market: each underlying walks randomly (a geometric
// Brownian motion, one step per served request), each option is quoted over
// five levels around its Black-Scholes value.  The same seed and the same
// sequence of steps give the same quotes.  Thread-safe.
#ifndef STANDINS_MDSERVER_FEED_QUOTEFEED_H_
#define STANDINS_MDSERVER_FEED_QUOTEFEED_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "feed/Instrument.h"
#include "platform/mutex.h"
#include "quote/Quote.h"

namespace mdserver {

class QuoteFeed {
 public:
  // REQUIRES: `instruments` as ParseInstrumentList returns them.
  QuoteFeed(const std::vector<Instrument>& instruments, std::uint64_t seed);
  QuoteFeed(const QuoteFeed&) = delete;
  QuoteFeed& operator=(const QuoteFeed&) = delete;

  // Moves the market one step on.
  void Step();

  // Moves every underlying to the price `price_of` gives it (its own price
  // when that is not above 0) and requotes the options over it: one step
  // of a path drawn elsewhere.
  void StepTo(const std::function<double(const Instrument& underlying)>& price_of);

  // The number of steps taken so far.
  std::uint64_t steps();

  // The current quote of `report_code`; false when the feed does not know
  // the code.
  bool GetQuote(const std::string& report_code, Quote* quote);

  // Holds the feed still while its quotes are read in place, without
  // copies: Step waits until the reader is gone.
  class Reader {
   public:
    explicit Reader(QuoteFeed* feed) : feed_(feed), guard_(&feed->mutex_) {}
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // The current quote of `report_code`, or null when the feed does not
    // know it.  Valid while the reader lives.
    const Quote* Find(std::string_view report_code) const { return feed_->FindLocked(report_code); }
    // The number of steps the quotes show.
    std::uint64_t steps() const { return feed_->steps_; }

   private:
    QuoteFeed* feed_;
    platform::MutexLock guard_;
  };

  // The price grid of an instrument: 0.0001 for options, 0.001 otherwise.
  static double TickOf(InstrumentKind kind);

 private:
  struct State {
    Instrument instrument;
    double price = 0;  // underlyings: the current price
    Quote quote;
    bool opened = false;
    // Options: the underlying's state and the parts of the model that do
    // not move (computed once, exactly as BlackScholes computes them).
    std::size_t underlying = 0;
    bool has_model = false;
    double years = 0;
    double root = 0;
    double drift = 0;
    double discount = 0;
  };

  // The state of `code`, made empty when it is not listed (an option's
  // underlying that is missing from the list).
  std::size_t StateOf(const std::string& code);
  void Requote(State* state);
  double ModelPrice(const State& state) const;
  const Quote* FindLocked(std::string_view report_code) const;

  platform::Mutex mutex_;
  std::mt19937_64 random_;
  std::vector<State> states_;
  // Codes to states; the keys view the codes kept in codes_.
  std::deque<std::string> codes_;
  std::unordered_map<std::string_view, std::size_t> index_;
  std::vector<std::size_t> order_;  // underlyings first, as listed
  std::uint64_t steps_ = 0;
};

// The Black-Scholes value of a European option.
double BlackScholes(bool call, double spot, double strike, double years, double rate,
                    double volatility);

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_FEED_QUOTEFEED_H_
