// The kill switch: a scheme stops placing orders (and has its live ones
// cancelled) when market data has failed or stayed unchanged too long,
// when the day's mark-to-market loss passes a limit measured from the
// day's start or from the day's best, or when too many order requests in a
// row were refused.  It resumes when the cause is gone, or only when the
// scheme is restarted, as set.  Time is given by the caller (seconds).
#ifndef STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_KILLSWITCH_H_
#define STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_KILLSWITCH_H_

#include <cstdint>

#include "risk/RiskSettings.h"

namespace risk {

enum class StopCause {
  kNone,
  kSettings,  // the risk settings could not be read: never resumes
  kMarketData,
  kLossFromStart,
  kLossFromBest,
  kRefused,
};

// What one evaluation changed, for the operator.
struct SwitchChange {
  bool stopped = false;      // the scheme stopped now (or stays stopped for a new cause)
  bool resumed = false;      // the scheme quotes again
  bool awaitsRestart = false;  // the cause is gone, but only a restart resumes
  StopCause cause = StopCause::kNone;  // the cause of a stop
};

class KillSwitch {
 public:
  explicit KillSwitch(const RiskSettings& settings);

  // Market data of a cycle: whether it was read, and a fingerprint of its
  // quotes.  The first observation starts the clock.
  void ObserveMarketData(int64_t now, bool ok, uint64_t fingerprint);
  // A cycle with no option to watch: market data counts as fresh.
  void ObserveNothingToWatch(int64_t now);
  // The day's mark-to-market result (a loss below 0); the best so far is
  // kept from 0, the day's start.
  void ObserveMarkToMarket(double result);
  // The number of order requests refused in a row (0 after an accepted one).
  void ObserveRefusedInRow(int64_t now, int refusedInRow);
  // Stops for good: the settings were faulty.
  void StopForSettings();

  // Applies what was observed.
  SwitchChange Evaluate(int64_t now);

  bool stopped() const { return cause_ != StopCause::kNone; }
  StopCause cause() const { return cause_; }
  double best() const { return best_; }

 private:
  StopCause ActiveCause(int64_t now) const;

  RiskSettings settings_;
  bool started_ = false;
  int64_t lastFresh_ = 0;
  bool haveFingerprint_ = false;
  uint64_t fingerprint_ = 0;
  double result_ = 0.0;
  double best_ = 0.0;
  int refusedInRow_ = 0;
  int64_t refusedSince_ = 0;
  StopCause cause_ = StopCause::kNone;
  bool toldAwaitsRestart_ = false;
};

}  // namespace risk

#endif  // STRATEGYPLUGINS_MARKETMAKER_STRATEGY_RISK_KILLSWITCH_H_
