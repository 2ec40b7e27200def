/*
 * Asks the kernel for the ids and the monotonic clock, without going through the platform layer.
 */
#include "SystemProbe.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform_test {

int SystemProcessId() { return static_cast<int>(::getpid()); }

int SystemThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

uint32_t SystemTickCount() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Widened before multiplying, so that only the final cast wraps the count.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

}  // namespace platform_test
