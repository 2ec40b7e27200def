#include "platform/clock.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <time.h>

#include "platform/mutex.h"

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
    // An interrupted sleep goes on with the time that was left.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
};

// localtime_r reads TZ only once per process.  Calls tzset again when TZ
// changed since the last conversion (tzset itself would re-read the zone
// file on every call when TZ is not set).
void FollowTimeZoneChanges() {
  static Mutex mutex;
  static bool known = false;
  static bool was_set = false;
  static std::string last_value;
  MutexLock lock(&mutex);
  const char* value = std::getenv("TZ");
  bool is_set = value != nullptr;
  if (known && is_set == was_set && (!is_set || last_value == value)) return;
  ::tzset();
  known = true;
  was_set = is_set;
  last_value = is_set ? value : "";
}

}  // namespace

bool ToLocalTime(int64_t seconds, std::tm* out) {
  if (out == nullptr) return false;
  if (seconds < static_cast<int64_t>(std::numeric_limits<time_t>::min()) ||
      seconds > static_cast<int64_t>(std::numeric_limits<time_t>::max())) {
    return false;
  }
  time_t t = static_cast<time_t>(seconds);
  FollowTimeZoneChanges();
  return ::localtime_r(&t, out) != nullptr;
}

Clock* SystemClock() {
  static PosixClock clock;
  return &clock;
}

}  // namespace platform
