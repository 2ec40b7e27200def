/*
 * Answers, for a second of the local day, which phase a market is in and whether it fills orders
 * then. Each such lookup picks one of two constant timetables by market code and compares the
 * second with half-open spans, so a boundary belongs to the span it opens. The remaining functions
 * deal with the run's clock: its shift to the day's start and the host cycles left.
 */
#include "TradingDay.h"

#include <algorithm>
#include <ctime>

#include "backend/TradingLayout.h"
#include "platform/clock.h"

namespace sim {

namespace {

constexpr DayTimetable kStockOptionsDay = {kOpeningCallStart, kOpeningCallEnd, kMorningStart,
                                           kMorningEnd,       kAfternoonStart, kClosingCallStart,
                                           kDayClose};
// Equal neighbours make a span empty: the opening call ends at morning_start, so PhaseAt finds no
// result phase, and continuous_end equals close, so it finds no closing call.
constexpr DayTimetable kIndexOptionsDay = {9 * 3600 + 25 * 60, kMorningStart, kMorningStart,
                                           kMorningEnd,        kAfternoonStart, kDayClose,
                                           kDayClose};

}  // namespace

const DayTimetable& TimetableOf(const std::string& market) {
  return market == host::kMarketFutures ? kIndexOptionsDay : kStockOptionsDay;
}

MarketPhase PhaseAt(const std::string& market, int s) {
  const DayTimetable& day = TimetableOf(market);
  if (s >= day.opening_call_start && s < day.opening_call_end) return MarketPhase::kOpeningCall;
  if (s >= day.opening_call_end && s < day.morning_start) return MarketPhase::kOpeningResult;
  if (s >= day.morning_start && s < day.morning_end) return MarketPhase::kContinuous;
  if (s >= day.morning_end && s < day.afternoon_start) return MarketPhase::kLunch;
  if (s >= day.afternoon_start && s < day.continuous_end) return MarketPhase::kContinuous;
  if (s >= day.continuous_end && s < day.close) return MarketPhase::kClosingCall;
  return MarketPhase::kClosed;
}

MarketPhase PhaseAt(int s) { return PhaseAt(host::kMarketShanghai, s); }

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

bool MarketFillsAt(const std::string& market, int s) {
  const DayTimetable& day = TimetableOf(market);
  // PhaseAt has already moved on when an auction matches, hence the extra window: Shanghai fills
  // at 15:00:00 and 15:00:01 though its phase is closed, and no longer at 15:00:02. Futures have
  // no closing call and stop at 15:00:00.
  auto just_after = [s](int end) { return s >= end && s < end + kAuctionMatchSeconds; };
  return Trades(PhaseAt(market, s)) || just_after(day.opening_call_end) ||
         (day.continuous_end < day.close && just_after(day.close));
}

bool MarketFillsAt(int s) { return MarketFillsAt(host::kMarketShanghai, s); }

std::vector<std::pair<int, int>> ContinuousSpans(const DayTimetable& day) {
  return {{day.morning_start, day.morning_end}, {day.afternoon_start, day.continuous_end}};
}

int SecondsOfDay(int64_t seconds) {
  std::tm local = {};
  if (!platform::ToLocalTime(seconds, &local)) return -1;
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int64_t DayClockOffset(int64_t now_seconds) {
  // At 10:00:00 this is 33240 - 36000 = -2760, a step back.
  return kDayClockStart - SecondsOfDay(now_seconds);
}

int DayCycles(int seconds_of_day, int period_ms) {
  // Rounds up so that a started period counts: 1 s left at 300 ms gives (1000 + 299) / 300 = 4.
  // Past kDayRunEnd the result is still 1.
  const int64_t left_ms = static_cast<int64_t>(kDayRunEnd - seconds_of_day) * 1000;
  return static_cast<int>(std::max<int64_t>(1, (left_ms + period_ms - 1) / period_ms));
}

}  // namespace sim
