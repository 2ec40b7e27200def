/*
 * Watches a running host in short slices until a reason to end appears. Each slice first asks
 * EndsNow, then drains the server, tells a new market phase on a trading day, ticks the market
 * and, when due, prints progress. The event-log tally and the cycle pace are members that
 * accumulate over the run, and both the progress lines and the time limit check draw on the pace.
 * The loop only notes why the run ended; stopping the host is left to the caller.
 */
#include "RunLoop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "PaceSummary.h"
#include "os/RealTime.h"
#include "os/StopSignal.h"
#include "platform/clock.h"

namespace sim {
namespace {

constexpr int kLoopSliceMs = 100;

// Times here come from the platform's current clock, the one `started_ms` is measured on; real
// time is read separately through RealMicros.
int64_t NowMs() { return platform::CurrentClock()->NowMicros() / 1000; }

int SecondsOfDayNow() { return SecondsOfDay(platform::CurrentClock()->NowSeconds()); }

MarketPhase PhaseNow() { return PhaseAt(SecondsOfDayNow()); }

std::string ProgressLine(int64_t elapsed_ms, int64_t cycle, int planned_cycles,
                         const std::string& orders, const MarketTally& market,
                         const EventLogTally& tally) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%4lld s] ", static_cast<long long>(elapsed_ms / 1000));
  return std::string(stamp) + "cycle " + std::to_string(cycle) + " of " +
         std::to_string(planned_cycles) + " | " + orders + " | market: " +
         std::to_string(market.fills) + " fills, " + std::to_string(market.requests) +
         " quote requests | event log '1' " +
         std::to_string(tally.plugin().success) + ", '2' " +
         std::to_string(tally.plugin().warning) + ", '3' " +
         std::to_string(tally.plugin().failure) + " (host notes " +
         std::to_string(tally.host().total()) + ")\n";
}

// A failed read becomes part of the progress line instead of ending the run.
std::string OrdersText(SqliteFile* db, const DatabaseBaseline& baseline) {
  OrderTotals totals;
  std::string why;
  return ReadOrderTotals(db, baseline, &totals, &why)
             ? "orders " + std::to_string(totals.single) + " (tentrusts), " +
                   std::to_string(totals.combined) + " combined (tentrustscombi)"
             : "orders unknown (" + why + ")";
}

}  // namespace

// The schemes are kept by reference, so the caller's vector must outlive the loop.
RunLoop::RunLoop(const RunLength& length, bool day, const std::vector<SchemeInfo>& schemes,
                 DisplayText display, Output out)
    : length_(length), day_(day), schemes_(schemes), display_(std::move(display)),
      out_(std::move(out)), pace_(length.period_ms) {}

RunEnd RunLoop::Watch(const WatchedRun& run) {
  // A day's phases are told as they begin.
  phase_ = PhaseNow();
  if (day_) {
    out_("vexa-simulator: a trading day until " + std::to_string(kDayClose / 3600) +
         ":00, the market now: " + PhaseName(phase_) + "\n");
  }
  RunEnd end;
  int64_t next_progress = run.started_ms + kProgressEverySeconds * 1000;
  while (!EndsNow(run, &end)) {
    run.server->Drain();
    if (day_) TellPhase();
    run.market->Tick(NowMs());
    if (NowMs() >= next_progress) {
      // The due time moves on by a fixed step and not from now, so the lines do not drift. After a
      // stall until 17 s, the lines due at 5, 10 and 15 s follow on successive slices.
      next_progress += kProgressEverySeconds * 1000;
      TellProgress(run);
    }
    platform::CurrentClock()->SleepMilliseconds(kLoopSliceMs);
  }
  // Both lengths are taken as soon as the loop ends, so time spent stopping the host afterwards
  // does not count.
  end.ran_ms = NowMs() - run.started_ms;
  end.ran_real_us = RealMicros() - run.started_real_us;
  return end;
}

// The first reason that applies wins, and at most one flag is set. The host's exit comes first, so
// a host that finished by itself is not reported as stopped.
bool RunLoop::EndsNow(const WatchedRun& run, RunEnd* end) {
  if (run.host->Exited(&end->host_exit)) return true;
  // A day ends on the clock: a host behind its cycles does not run past it.
  if (day_ && SecondsOfDayNow() >= kDayRunEnd) {
    end->day_ended = true;
    return true;
  }
  if (StopRequested()) {
    end->interrupted = true;
    return true;
  }
  // Past the limit, a host that still starts cycles runs them to the end.
  if (NowMs() - run.started_ms > length_.limit_ms) {
    // The record is read here because the last progress line may be seconds old, and a stale cycle
    // start could cut off a working host.
    pace_.ReadNew(run.cycle_record);
    const int64_t last_cycle_ms =
        pace_.last_start_us() > 0 ? pace_.last_start_us() / 1000 : run.started_ms;
    // With a grace of 20000 ms and a period of 3000, the host is stopped once more than 23000 ms
    // have passed since its last cycle began.
    if (NowMs() - last_cycle_ms > length_.grace_ms + length_.period_ms) {
      end->cut_at_limit = true;
      return true;
    }
  }
  if (run.server->Ended()) {
    end->server_died = true;
    return true;
  }
  return false;
}

void RunLoop::TellPhase() {
  if (PhaseNow() == phase_) return;
  phase_ = PhaseNow();
  char clock[16];
  const int at = SecondsOfDayNow();
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", at / 3600, at / 60 % 60, at % 60);
  out_("vexa-simulator: " + std::string(clock) + " " + PhaseName(phase_) + "\n");
}

void RunLoop::TellProgress(const WatchedRun& run) {
  // Both records are brought up to date first, so the line printed below shows the current counts.
  tally_.Update(run.event_log);
  pace_.ReadNew(run.cycle_record);
  // Prints one line however many cycles became late since the last progress line, naming the
  // latest of them; nothing is said while the count stands still.
  if (pace_.late() > late_told_) {
    late_told_ = pace_.late();
    out_(FallingBehindLine(length_.speed, late_told_, TaskName(pace_.latest_late_handle()),
                           pace_.latest_late_cycle(), pace_.latest_late_us()));
  }
  const int64_t elapsed = NowMs() - run.started_ms;
  const std::string orders = OrdersText(run.db, *run.baseline);
  // The host's own count once it has recorded a cycle, else by the clock.
  int recorded = 0;
  // Schemes may be at different cycles; the furthest one is shown.
  for (const auto& entry : pace_.schemes()) recorded = std::max(recorded, entry.second.last_cycle);
  // By the clock, 7000 ms at a period of 3000 is cycle 7000 / 3000 + 1 = 3, capped at the planned
  // number.
  const int64_t cycle = recorded > 0 ? recorded
                                     : std::min<int64_t>(length_.planned_cycles,
                                                         elapsed / length_.period_ms + 1);
  out_(ProgressLine(elapsed, cycle, length_.planned_cycles, orders, run.market->tally(), tally_));
}

std::string RunLoop::TaskName(int handle) const {
  for (const SchemeInfo& scheme : schemes_) {
    if (scheme.handle == handle) return display_(scheme.task_name);
  }
  // A handle that is not among the schemes still gets a readable name, such as "task 7".
  return "task " + std::to_string(handle);
}

}  // namespace sim
