/*
 * Decides when a scheme must stop and when it may go on. The Observe methods only store the latest
 * readings; Evaluate compares them with the settings through ActiveCause and moves cause_, so a
 * cycle's observations have to come before its Evaluate. The returned change carries only what is
 * new, while cause_ holds the stop between calls.
 */
#include "risk/KillSwitch.h"

#include <algorithm>

namespace risk {

KillSwitch::KillSwitch(const RiskSettings& settings) : settings_(settings) {}

void KillSwitch::ObserveMarketData(int64_t now, bool ok, uint64_t fingerprint) {
  if (!started_) {
    started_ = true;
    lastFresh_ = now;
  }
  if (!ok) return;
  // Quotes that read well but do not change leave lastFresh_ alone, so a frozen feed ages like a
  // failed one.
  if (!haveFingerprint_ || fingerprint != fingerprint_) lastFresh_ = now;
  haveFingerprint_ = true;
  fingerprint_ = fingerprint;
}

void KillSwitch::ObserveNothingToWatch(int64_t now) {
  started_ = true;
  lastFresh_ = now;
}

void KillSwitch::ObserveMarkToMarket(double result) {
  result_ = result;
  best_ = std::max(best_, result);
}

void KillSwitch::ObserveRefusedInRow(int64_t now, int refusedInRow) {
  // Only a longer streak restarts the pause; the same count reported again does not.
  if (refusedInRow > refusedInRow_) refusedSince_ = now;
  refusedInRow_ = refusedInRow;
}

void KillSwitch::StopForSettings() { cause_ = StopCause::kSettings; }

StopCause KillSwitch::ActiveCause(int64_t now) const {
  if (settings_.staleSeconds > 0 && started_ && now - lastFresh_ >= settings_.staleSeconds) {
    return StopCause::kMarketData;
  }
  if (settings_.lossFromStart > 0.0 && -result_ > settings_.lossFromStart) {
    return StopCause::kLossFromStart;
  }
  // With best 500, result 200 and a limit of 250 the fall is 300, which stops the scheme though
  // the day is still in profit.
  if (settings_.lossFromBest > 0.0 && best_ - result_ > settings_.lossFromBest) {
    return StopCause::kLossFromBest;
  }
  // A refused streak stays a cause for the pause after its last refusal;
  // the next refusal after that stops the scheme again.
  if (settings_.refusedInRow > 0 && refusedInRow_ >= settings_.refusedInRow &&
      now - refusedSince_ < settings_.refusedPause) {
    return StopCause::kRefused;
  }
  return StopCause::kNone;
}

SwitchChange KillSwitch::Evaluate(int64_t now) {
  SwitchChange change;
  if (cause_ == StopCause::kSettings) return change;
  const StopCause active = ActiveCause(now);
  if (active != StopCause::kNone) {
    // Under resumeOnRestart the first cause is kept; otherwise a different cause replaces it and
    // is told as a new stop.
    if (active != cause_ && (cause_ == StopCause::kNone || !settings_.resumeOnRestart)) {
      change.stopped = true;
      change.cause = active;
      cause_ = active;
      toldAwaitsRestart_ = false;
    }
    return change;
  }
  if (cause_ == StopCause::kNone) return change;
  if (settings_.resumeOnRestart) {
    if (!toldAwaitsRestart_) change.awaitsRestart = true;
    toldAwaitsRestart_ = true;
    return change;
  }
  cause_ = StopCause::kNone;
  change.resumed = true;
  return change;
}

}  // namespace risk
