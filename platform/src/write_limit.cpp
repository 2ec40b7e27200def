#include "write_limit.h"

#include <atomic>
#include <utility>

#include "platform/file_write.h"
#include "platform/mutex.h"

namespace platform {
namespace {

Mutex& LimitMutex() {
  static Mutex* mutex = new Mutex;
  return *mutex;
}

WriteLimit& Limit() {
  static WriteLimit* limit = new WriteLimit;
  return *limit;
}

// Whether a limit is set: a write without one takes no lock.
std::atomic<bool> g_limited(false);

}  // namespace

void SetWriteLimitForTesting(WriteLimit limit) {
  MutexLock lock(&LimitMutex());
  g_limited.store(static_cast<bool>(limit));
  Limit() = std::move(limit);
}

namespace internal {

std::size_t WriteAllowance(const std::string& path, std::size_t requested) {
  if (!g_limited.load()) return requested;
  MutexLock lock(&LimitMutex());
  const WriteLimit& limit = Limit();
  if (!limit) return requested;
  std::size_t allowed = limit(path, requested);
  return allowed < requested ? allowed : requested;
}

}  // namespace internal
}  // namespace platform
