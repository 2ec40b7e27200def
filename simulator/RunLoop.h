// The run itself, from the host's start until it ends or is to be
// stopped: the loop plays the market on every slice, prints a progress line
// every kProgressEverySeconds (cycles, orders, the market's fills and quote
// requests, the event-log counts), says when the host falls behind its
// cycles and, on a trading day, when each phase begins.  It ends when the
// host exits, the day is over, Ctrl-C is pressed, the host is past the
// time limit and starts no more cycles, or the market-data server ends.
#ifndef SIMULATOR_RUNLOOP_H_
#define SIMULATOR_RUNLOOP_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CyclePace.h"
#include "EventLogTally.h"
#include "MarketDataServer.h"
#include "MarketSide.h"
#include "RunLength.h"
#include "RunOutcome.h"
#include "RunSummary.h"
#include "SchemeInfo.h"
#include "SqliteFile.h"
#include "SummaryReport.h"
#include "TradingDay.h"
#include "os/ChildProcess.h"

namespace sim {

// Seconds between two progress lines.
constexpr int kProgressEverySeconds = 5;

// What the run loop watches and reads.
struct WatchedRun {
  ChildProcess* host = nullptr;
  MarketDataServer* server = nullptr;
  MarketSide* market = nullptr;
  SqliteFile* db = nullptr;                    // the run's trading database
  const DatabaseBaseline* baseline = nullptr;  // what it held before the run
  std::string event_log;
  std::string cycle_record;
  int64_t started_ms = 0;  // the host's start on the run's clock
  int64_t started_real_us = 0;
};

class RunLoop {
 public:
  using Output = std::function<void(const std::string& text)>;

  RunLoop(const RunLength& length, bool day, const std::vector<SchemeInfo>& schemes,
          DisplayText display, Output out);

  // Runs until the run ends; returns how it ended and how long it ran.
  RunEnd Watch(const WatchedRun& run);

  // What the host recorded so far: its event log and its cycles.
  EventLogTally& tally() { return tally_; }
  CyclePace& pace() { return pace_; }

 private:
  // Why the run ends now, in `*end`; false while it goes on.
  bool EndsNow(const WatchedRun& run, RunEnd* end);
  void TellPhase();
  void TellProgress(const WatchedRun& run);
  std::string TaskName(int handle) const;

  RunLength length_;
  bool day_;
  const std::vector<SchemeInfo>& schemes_;
  DisplayText display_;
  Output out_;
  CyclePace pace_;
  EventLogTally tally_;
  int late_told_ = 0;
  MarketPhase phase_ = MarketPhase::kClosed;
};

}  // namespace sim

#endif  // SIMULATOR_RUNLOOP_H_
