// The system's own answers, asked directly, to hold the platform layer's
// against: the ids of the process and the calling thread, and the
// millisecond counter behind Clock::TickCount.
#ifndef TESTS_PLATFORM_SYSTEM_PROBE_H_
#define TESTS_PLATFORM_SYSTEM_PROBE_H_

#include <cstdint>

namespace platform_test {

int SystemProcessId();
// The kernel's thread id on Linux, GetCurrentThreadId on Windows.
int SystemThreadId();
// CLOCK_MONOTONIC in milliseconds on Linux, GetTickCount on Windows; both
// wrap at 2^32.
uint32_t SystemTickCount();

}  // namespace platform_test

#endif  // TESTS_PLATFORM_SYSTEM_PROBE_H_
