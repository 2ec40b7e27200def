#include "platform/clock.h"

#include <ctime>
#include <time.h>

namespace platform {
namespace {

class PosixClock : public Clock {
 public:
  int64_t NowSeconds() override { return static_cast<int64_t>(::time(nullptr)); }
  int64_t NowMicros() override {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  }
  uint32_t TickCount() override {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000 +
                  static_cast<uint64_t>(ts.tv_nsec) / 1000000;
    return static_cast<uint32_t>(ms);
  }
  void SleepMilliseconds(uint32_t milliseconds) override {
    struct timespec ts;
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (::nanosleep(&ts, &ts) != 0) {
    }
  }
};

}  // namespace

bool ToLocalTime(int64_t seconds, std::tm* out) {
  time_t t = static_cast<time_t>(seconds);
  return ::localtime_r(&t, out) != nullptr;
}

Clock* SystemClock() {
  static PosixClock clock;
  return &clock;
}

}  // namespace platform
