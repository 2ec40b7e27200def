/*
 * Reads wall time as a 100-nanosecond count rebased to 1970 and scales it down for the clock's
 * callers, while ticks, sleeping and local-time conversion go to the system's own calls.
 */
#include "platform/clock.h"

#include <ctime>
#include <limits>
#include <time.h>

#include <windows.h>

namespace platform {
namespace {

// 100-nanosecond intervals between 1601-01-01 (FILETIME) and 1970-01-01.
const int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;

int64_t FileTimeNow() {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  // The halves are joined by value because a FILETIME need not be aligned for a 64-bit read.
  ULARGE_INTEGER value;
  value.LowPart = ft.dwLowDateTime;
  value.HighPart = ft.dwHighDateTime;
  return static_cast<int64_t>(value.QuadPart) - kFileTimeOfUnixEpoch;
}

class WindowsClock : public Clock {
 public:
  // 15000000 intervals give 1 second here, 1500000 microseconds below.
  int64_t NowSeconds() override { return FileTimeNow() / 10000000; }
  int64_t NowMicros() override { return FileTimeNow() / 10; }
  uint32_t TickCount() override { return static_cast<uint32_t>(::GetTickCount()); }
  void SleepMilliseconds(uint32_t milliseconds) override {
    ::Sleep(static_cast<DWORD>(milliseconds));
  }
};

}  // namespace

bool ToLocalTime(int64_t seconds, std::tm* out) {
  if (out == nullptr) return false;
  // Matters where time_t has 32 bits: 2147483648 would not survive the cast.
  if (seconds < static_cast<int64_t>(std::numeric_limits<time_t>::min()) ||
      seconds > static_cast<int64_t>(std::numeric_limits<time_t>::max())) {
    return false;
  }
  time_t t = static_cast<time_t>(seconds);
  return ::localtime_s(out, &t) == 0;
}

Clock* SystemClock() {
  static WindowsClock clock;
  return &clock;
}

}  // namespace platform
