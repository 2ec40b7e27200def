// Whether the host kept pace: the cycles of each scheme as the host's cycle
// record tells them (vexa-host --cycle-record), read while the run goes on.
//
// The host waits one period after each cycle, so a cycle is due one period
// after the one before it started plus what that cycle took; a cycle is
// late when it started more than half a period after one period past the
// start of the one before (the cycle before took more than half a period
// of the run's clock).  On a fast clock a cycle takes the speed times its
// real cost, so a host that keeps pace at one speed falls behind at a
// higher one.  A scheme's first cycle loads the day's options, positions
// and parameters once and may take longer: the cycle after it is not
// judged, and the summary shows the first cycle's time of its own.
#ifndef SIMULATOR_CYCLEPACE_H_
#define SIMULATOR_CYCLEPACE_H_

#include <cstdint>
#include <map>
#include <string>

namespace sim {

// The share of a period by which a cycle may start late and still be on time.
constexpr double kLateShareOfPeriod = 0.5;
// The cycles of start-up, the next one not judged.
constexpr int kStartUpCycles = 1;

struct SchemePace {
  int cycles = 0;          // cycles recorded
  int last_cycle = 0;      // the highest cycle number recorded
  int late = 0;            // cycles that started late
  int64_t worst_late_us = 0;  // the most a cycle started after it was due
  int worst_late_cycle = 0;
  int64_t last_start_us = 0;
  int64_t busy_us = 0;     // the time its cycles took, added up
  int64_t longest_us = 0;  // the longest cycle after start-up
  int64_t start_up_us = 0; // the start-up cycles
};

class CyclePace {
 public:
  explicit CyclePace(int period_ms) : period_us_(static_cast<int64_t>(period_ms) * 1000) {}

  // Reads what was added to the record `path` since the last call (whole
  // lines only; a line still being written is read next time).  Lines that
  // are not a record's are skipped and counted.  Returns the number of
  // cycles that were read.
  int ReadNew(const std::string& path);
  // Takes one line of the record.
  void AddLine(const std::string& line);

  // By task handle.
  const std::map<int, SchemePace>& schemes() const { return schemes_; }
  int late() const;
  int cycles() const;
  int skipped_lines() const { return skipped_; }
  // The latest cycle read that was late (0: none yet), its handle and by
  // how much.
  int latest_late_cycle() const { return latest_late_cycle_; }
  int latest_late_handle() const { return latest_late_handle_; }
  int64_t latest_late_us() const { return latest_late_us_; }
  // When the last cycle of any scheme started (microseconds since 1970 on
  // the run's clock; 0: none yet).
  int64_t last_start_us() const { return last_start_us_; }

 private:
  int64_t period_us_;
  std::map<int, SchemePace> schemes_;
  std::string partial_;
  long long offset_ = 0;
  int skipped_ = 0;
  int latest_late_cycle_ = 0;
  int latest_late_handle_ = 0;
  int64_t latest_late_us_ = 0;
  int64_t last_start_us_ = 0;
};

}  // namespace sim

#endif  // SIMULATOR_CYCLEPACE_H_
