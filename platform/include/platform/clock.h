// Clocks: wall-clock seconds, the millisecond tick count, local time and
// sleeping.  Every timer of the system reads the current Clock, so tests
// install a ManualClock and never sleep.
#ifndef PLATFORM_CLOCK_H_
#define PLATFORM_CLOCK_H_

#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual int64_t NowSeconds() = 0;
  // Microseconds since 1970-01-01 00:00 UTC.
  virtual int64_t NowMicros() = 0;
  // Milliseconds since system start, wrapping at 2^32 (GetTickCount).
  virtual uint32_t TickCount() = 0;
  // Waits `milliseconds` (a ManualClock advances instead).
  virtual void SleepMilliseconds(uint32_t milliseconds) = 0;
};

// The clock in use: the system clock unless a test installed another.
Clock* CurrentClock();

// Installs `clock` (not owned) as the current clock; nullptr restores the
// system clock.  Returns the previous one.  REQUIRES: no other thread reads
// the clock meanwhile.
Clock* SetClockForTesting(Clock* clock);

// The system's own clock.
Clock* SystemClock();

// Breaks `seconds` since the epoch down into local time (the process's time
// zone).  Returns false when the value cannot be converted.
bool ToLocalTime(int64_t seconds, std::tm* out);

// A clock that moves only when told to.  SleepMilliseconds advances it.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t start_seconds = 1700000000,
                       uint32_t start_ticks = 1000)
      : micros_(start_seconds * 1000000), ticks_(start_ticks) {}

  int64_t NowSeconds() override { return micros_ / 1000000; }
  int64_t NowMicros() override { return micros_; }
  uint32_t TickCount() override { return ticks_; }
  void SleepMilliseconds(uint32_t milliseconds) override {
    AdvanceMilliseconds(milliseconds);
  }

  // Moves wall clock and tick count forward together.
  void AdvanceMilliseconds(uint32_t milliseconds) {
    micros_ += static_cast<int64_t>(milliseconds) * 1000;
    ticks_ += milliseconds;
  }
  void AdvanceSeconds(int64_t seconds) {
    micros_ += seconds * 1000000;
    ticks_ += static_cast<uint32_t>(seconds * 1000);
  }
  void SetSeconds(int64_t seconds) { micros_ = seconds * 1000000; }
  void SetTickCount(uint32_t ticks) { ticks_ = ticks; }

 private:
  int64_t micros_;
  uint32_t ticks_;
};

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock {
 public:
  explicit ScopedClock(Clock* clock) : previous_(SetClockForTesting(clock)) {}
  ~ScopedClock() { SetClockForTesting(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace platform

#endif  // PLATFORM_CLOCK_H_
