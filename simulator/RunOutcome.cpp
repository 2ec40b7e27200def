/*
 * Puts the end of a run into words for the summary. OutcomeText describes the run as a whole from
 * the RunEnd flags and the host's exit status, and CyclesText describes one scheme by joining the
 * event-log tally with the recorded pace. Both look at why the run was stopped before they fall
 * back on the host's own ending.
 */
#include "RunOutcome.h"

#include <cstdio>

namespace sim {

std::string SecondsText(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

std::string HostExitMeaning(int code) {
  switch (code) {
    case 0: return "the run completed";
    case 1: return "bad configuration, a fault found by its check, or a working directory or "
                   "event-log file that cannot be used";
    case 2: return "bad command line";
    case 3: return "the plug-in library or one of its exports is missing";
    case 4: return "the plug-in misused the host's objects or left message objects undestroyed";
    case 5: return "the run completed, but event-log entries could not be written to its file";
  }
  // A status above 128 carries a signal number: 137 gives signal 9. Other values without a case,
  // such as the initial -1, are an unknown status.
  if (code > 128) return "ended by signal " + std::to_string(code - 128);
  return "unknown status";
}

std::string OutcomeText(const RunEnd& end, int64_t planned_ms) {
  const std::string status = std::to_string(end.host_exit);
  // The flags are tested before the exit status is explained, since the status of a host that was
  // stopped does not tell why the run ended.
  if (end.interrupted) {
    return "Stopped by Ctrl-C after " + SecondsText(end.ran_ms) + "; the host ended with status " +
           status + ".";
  }
  if (end.cut_at_limit) {
    return "The host was stopped at the time limit after " + SecondsText(end.ran_ms) +
           " (planned " + SecondsText(planned_ms) + "); its status " + status + ".";
  }
  if (end.server_died) {
    return "The market-data server ended during the run after " + SecondsText(end.ran_ms) +
           "; the host was stopped (status " + status + ").";
  }
  if (end.day_ended) {
    return "The trading day ended after " + SecondsText(end.ran_ms) +
           " before the host had run all its cycles (see -- Pace --); it was stopped and ended "
           "with status " + status + ".";
  }
  return "The host ran for " + SecondsText(end.ran_ms) + " and ended with status " + status +
         ": " + HostExitMeaning(end.host_exit) + ".";
}

std::string CyclesText(const SchemeInfo& scheme, const EventLogTally& tally, const RunEnd& end,
                       int planned_cycles, const CyclePace& pace) {
  // Refusal is tested before the start, so a refused scheme gets that reason and not the plainer
  // "not started".
  if (tally.refused_handles().count(scheme.handle) != 0) {
    return "0 (OnStart refused the scheme; see the event log)";
  }
  if (tally.started_handles().count(scheme.handle) == 0) return "0 (the scheme was not started)";
  const auto found = pace.schemes().find(scheme.handle);
  // A started scheme without a recorded cycle has no entry in the pace, so a default SchemePace
  // takes its place.
  const SchemePace ran = found == pace.schemes().end() ? SchemePace() : found->second;
  const std::string late =
      ran.late == 0 ? "" : ", " + std::to_string(ran.late) + " of them late (see -- Pace --)";
  // Both conditions are needed: a run that completed with fewer recorded cycles than planned falls
  // through to the partial text below.
  if (end.completed() && ran.cycles >= planned_cycles) {
    return std::to_string(planned_cycles) + " (every planned cycle ran" + late + ")";
  }
  // RunLoop sets at most one of these flags, so their order does not matter for its results. With
  // 12 of 20 cycles and Ctrl-C the text is "12 of 20 (stopped by Ctrl-C before the others ran)".
  const std::string why = end.interrupted    ? "stopped by Ctrl-C"
                          : end.day_ended    ? "the day ended"
                          : end.cut_at_limit ? "the host was stopped at the time limit"
                          : end.server_died  ? "the market-data server ended"
                                             : "the host ended";
  return std::to_string(ran.cycles) + " of " + std::to_string(planned_cycles) + " (" + why +
         " before the others ran" + late + ")";
}

}  // namespace sim
