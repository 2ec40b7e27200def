// CMarketDataWatch: whether a scheme's market data is failing, and when
// the operator is to hear of it.  A refresh that fails after healthy ones
// is told at once; while the outage lasts it is told again after one
// minute, then after each interval doubled, never more than fifteen
// minutes apart; the first refresh that succeeds again is told with the
// outage's length.  Refreshes of a healthy feed tell nothing.
//
// The watch only decides; the strategy writes the entries.  Times are tick
// counts in milliseconds (they wrap; the differences do not mind).
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MARKETDATAWATCH_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MARKETDATAWATCH_H_

#include <cstdint>
#include <string>

// What a refresh gives the operator to read.
struct MarketDataNotice {
  enum Kind {
    kNone,          // nothing to tell
    kFailing,       // market data has started failing
    kStillFailing,  // the outage goes on (a repetition)
    kBack,          // market data is back
  };
  Kind kind = kNone;
  // Whole seconds since the outage began (kStillFailing, kBack).
  std::uint32_t outageSeconds = 0;
  // The cause of the latest failure (kFailing, kStillFailing).
  std::string cause;
};

class CMarketDataWatch {
 public:
  // The first repetition comes this long after the outage was told; each
  // next one after twice the interval before, at most kLongestRepeatMs.
  static constexpr std::uint32_t kFirstRepeatMs = 60 * 1000;
  static constexpr std::uint32_t kLongestRepeatMs = 15 * 60 * 1000;

  CMarketDataWatch() = default;

  // A refresh that failed at `nowMs` with `cause`.
  MarketDataNotice Failed(const std::string& cause, std::uint32_t nowMs);
  // A refresh that succeeded at `nowMs`.
  MarketDataNotice Succeeded(std::uint32_t nowMs);
  // Market data failing since `nowMs`, already told to the operator (a
  // failed join at the scheme's start): the next notice is a repetition or
  // the return.
  void MarkFailing(std::uint32_t nowMs);

  bool failing() const { return m_failing; }

 private:
  bool m_failing = false;
  std::uint32_t m_sinceMs = 0;       // when the outage began
  std::uint32_t m_toldMs = 0;        // when it was last told
  std::uint32_t m_intervalMs = 0;    // until the next repetition
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_MARKETDATAWATCH_H_
