// The trading day of a whole-day rehearsal (--day), as the exchanges hold
// it for options.  Shanghai and Shenzhen:
//
//   09:15-09:25  opening call auction: orders are taken, none trade until
//                the auction's end, when those that cross trade at once
//   09:25-09:30  the auction's result stands; no trading
//   09:30-11:30  continuous trading
//   11:30-13:00  lunch break: no trading
//   13:00-14:57  continuous trading
//   14:57-15:00  closing call auction, trading at its end
//   after 15:00  closed
//
// The financial futures exchange's index options: closed until 09:25, an
// opening call 09:25-09:30 that trades at its end, continuous trading
// 09:30-11:30 and 13:00-15:00, no closing call.
//
// The rehearsal's report counts the same continuous trading (the windows
// of obligations.ini, checked against this timetable by the tests).
//
// The host and the plug-in know none of it: the host runs its cycles
// through the day and the schemes quote whenever they run; the market
// fills and raises quote requests only while it trades.
#ifndef SIMULATOR_TRADINGDAY_H_
#define SIMULATOR_TRADINGDAY_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sim {

enum class MarketPhase { kClosed, kOpeningCall, kOpeningResult, kContinuous, kLunch, kClosingCall };

// Seconds since local midnight.
constexpr int kDayClockStart = 9 * 3600 + 14 * 60;   // the run's clock starts at 09:14
constexpr int kOpeningCallStart = 9 * 3600 + 15 * 60;
constexpr int kOpeningCallEnd = 9 * 3600 + 25 * 60;
constexpr int kMorningStart = 9 * 3600 + 30 * 60;
constexpr int kMorningEnd = 11 * 3600 + 30 * 60;
constexpr int kAfternoonStart = 13 * 3600;
constexpr int kClosingCallStart = 14 * 3600 + 57 * 60;
constexpr int kDayClose = 15 * 3600;
// The host's last cycle runs this long after the close.
constexpr int kDayRunEnd = kDayClose + 60;

// One exchange's day, in seconds since local midnight.  The closing call
// runs from continuous_end to close; there is none when they are equal.
struct DayTimetable {
  int opening_call_start;
  int opening_call_end;
  int morning_start;
  int morning_end;
  int afternoon_start;
  int continuous_end;
  int close;
};

// The timetable of the exchange `market` ("1" Shanghai, "2" Shenzhen, "7"
// financial futures; any other code trades as Shanghai).
const DayTimetable& TimetableOf(const std::string& market);

// The phase of Shanghai's and Shenzhen's options market, and of `market`'s.
MarketPhase PhaseAt(int seconds_of_day);
MarketPhase PhaseAt(const std::string& market, int seconds_of_day);
const char* PhaseName(MarketPhase phase);
// True while orders trade as they meet the market's quotes.
bool Trades(MarketPhase phase);
// True for the phases whose orders trade at their end.
bool IsCallAuction(MarketPhase phase);

// The market's fills at an auction's end run this long (a pass or two).
constexpr int kAuctionMatchSeconds = 2;
// True when the market of a day fills orders at `seconds_of_day`: during
// continuous trading and at the end of each call auction.
bool MarketFillsAt(int seconds_of_day);
bool MarketFillsAt(const std::string& market, int seconds_of_day);

// The exchange's continuous trading as [begin, end) spans of seconds since
// midnight, in order.
std::vector<std::pair<int, int>> ContinuousSpans(const DayTimetable& day);

// Seconds since local midnight of `seconds` since 1970 (-1 when it cannot
// be converted).
int SecondsOfDay(int64_t seconds);

// How far 09:14:00 of the local day of `now_seconds` is from it, in
// seconds: where a day's clock starts.
int64_t DayClockOffset(int64_t now_seconds);

// Cycles of `period_ms` from `seconds_of_day` to kDayRunEnd (at least 1).
int DayCycles(int seconds_of_day, int period_ms);

}  // namespace sim

#endif  // SIMULATOR_TRADINGDAY_H_
