#include "PaceSummary.h"

#include <cstdio>

namespace sim {
namespace {

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ClockSeconds(int64_t us) { return Fixed(static_cast<double>(us) / 1e6, 1) + " s"; }

}  // namespace

double AchievedSpeed(const PaceFacts& facts) {
  if (facts.real_us <= 0) return 0;
  return static_cast<double>(facts.clock_ms) * 1000.0 / static_cast<double>(facts.real_us);
}

std::string FormatPace(const PaceFacts& facts) {
  std::string text = "\n-- Pace --\n";
  const std::string clock =
      facts.speed == 1 ? "real time" : "x" + std::to_string(facts.speed) + " (libfaketime)";
  text += "  clock:    " + clock +
          ", " + std::to_string(facts.planned_cycles) + " cycles planned per scheme, one every " +
          std::to_string(facts.period_ms) + " ms of the run's clock\n";
  text += "  ran:      " + ClockSeconds(facts.clock_ms * 1000) + " of the run's clock in " +
          ClockSeconds(facts.real_us) + " of real time";
  if (facts.speed != 1 && facts.real_us > 0) {
    text += ": achieved x" + Fixed(AchievedSpeed(facts), 1);
  }
  text += "\n";
  int late = 0, missing = 0;
  for (const PaceFacts::Scheme& scheme : facts.schemes) {
    if (!scheme.started) continue;
    const SchemePace& pace = scheme.pace;
    const int not_run = facts.planned_cycles > pace.cycles ? facts.planned_cycles - pace.cycles : 0;
    late += pace.late;
    missing += not_run;
    text += "  " + scheme.name + ": " + std::to_string(pace.cycles) + " of " +
            std::to_string(facts.planned_cycles) + " cycles ran, " + std::to_string(pace.late) +
            " late";
    if (pace.late > 0) {
      text += " (the worst: cycle " + std::to_string(pace.worst_late_cycle) + ", " +
              ClockSeconds(pace.worst_late_us) + " after it was due)";
    }
    if (pace.cycles > kStartUpCycles) {
      text += "; a cycle took " +
              Fixed(static_cast<double>(pace.busy_us) / (pace.cycles - kStartUpCycles) / 1000.0,
                    1) +
              " ms on average, at most " + Fixed(static_cast<double>(pace.longest_us) / 1000.0, 1) +
              " ms of the run's clock (the first " +
              Fixed(static_cast<double>(pace.start_up_us) / 1000.0, 1) + " ms)";
    }
    text += "\n";
  }
  if (late == 0 && missing == 0) {
    text += "  every planned cycle ran on time\n";
  } else {
    text += "  the host did not keep pace" +
            std::string(facts.speed == 1 ? "" : " at x" + std::to_string(facts.speed)) + ": " +
            std::to_string(late) + " cycles started late, " + std::to_string(missing) +
            " did not run" +
            (facts.speed == 1 ? std::string() : "; a lower --speed (or --speed auto) keeps pace") +
            "\n";
  }
  return text;
}

std::string FallingBehindLine(int speed, int late_so_far, const std::string& scheme, int cycle,
                              int64_t late_us) {
  return "vexa-simulator: the host falls behind" +
         std::string(speed == 1 ? "" : " at x" + std::to_string(speed)) + ": " +
         std::to_string(late_so_far) + " cycles late so far (" + scheme + ": cycle " +
         std::to_string(cycle) + " started " + ClockSeconds(late_us) + " after it was due)\n";
}

}  // namespace sim
