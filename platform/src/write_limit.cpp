#include "write_limit.h"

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

}  // namespace

void SetWriteLimitForTesting(WriteLimit limit) {
  MutexLock lock(&LimitMutex());
  Limit() = std::move(limit);
}

namespace internal {

std::size_t WriteAllowance(const std::string& path, std::size_t requested) {
  MutexLock lock(&LimitMutex());
  const WriteLimit& limit = Limit();
  if (!limit) return requested;
  std::size_t allowed = limit(path, requested);
  return allowed < requested ? allowed : requested;
}

}  // namespace internal
}  // namespace platform
