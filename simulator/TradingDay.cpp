#include "TradingDay.h"

#include <algorithm>
#include <ctime>

#include "platform/clock.h"

namespace sim {

MarketPhase PhaseAt(int s) {
  if (s >= kOpeningCallStart && s < kOpeningCallEnd) return MarketPhase::kOpeningCall;
  if (s >= kOpeningCallEnd && s < kMorningStart) return MarketPhase::kOpeningResult;
  if (s >= kMorningStart && s < kMorningEnd) return MarketPhase::kContinuous;
  if (s >= kMorningEnd && s < kAfternoonStart) return MarketPhase::kLunch;
  if (s >= kAfternoonStart && s < kClosingCallStart) return MarketPhase::kContinuous;
  if (s >= kClosingCallStart && s < kDayClose) return MarketPhase::kClosingCall;
  return MarketPhase::kClosed;
}

const char* PhaseName(MarketPhase phase) {
  switch (phase) {
    case MarketPhase::kOpeningCall: return "opening call auction";
    case MarketPhase::kOpeningResult: return "opening auction's result, no trading";
    case MarketPhase::kContinuous: return "continuous trading";
    case MarketPhase::kLunch: return "lunch break";
    case MarketPhase::kClosingCall: return "closing call auction";
    case MarketPhase::kClosed: break;
  }
  return "closed";
}

bool Trades(MarketPhase phase) { return phase == MarketPhase::kContinuous; }

bool IsCallAuction(MarketPhase phase) {
  return phase == MarketPhase::kOpeningCall || phase == MarketPhase::kClosingCall;
}

bool MarketFillsAt(int s) {
  return Trades(PhaseAt(s)) ||
         (s >= kOpeningCallEnd && s < kOpeningCallEnd + kAuctionMatchSeconds) ||
         (s >= kDayClose && s < kDayClose + kAuctionMatchSeconds);
}

int SecondsOfDay(int64_t seconds) {
  std::tm local = {};
  if (!platform::ToLocalTime(seconds, &local)) return -1;
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int64_t DayClockOffset(int64_t now_seconds) {
  return kDayClockStart - SecondsOfDay(now_seconds);
}

int DayCycles(int seconds_of_day, int period_ms) {
  const int64_t left_ms = static_cast<int64_t>(kDayRunEnd - seconds_of_day) * 1000;
  return static_cast<int>(std::max<int64_t>(1, (left_ms + period_ms - 1) / period_ms));
}

}  // namespace sim
