// Makes the platform layer's writes to chosen files fall short, as on a
// full disk, for the lifetime of the guard (platform::SetWriteLimitForTesting).
#ifndef TESTS_SUPPORT_SCOPEDWRITELIMIT_H_
#define TESTS_SUPPORT_SCOPEDWRITELIMIT_H_

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/file_write.h"

namespace testsupport {

class ScopedWriteLimit {
 public:
  // Each write to a file whose path ends with `path_end` takes at most
  // `allowed` bytes and then fails.
  ScopedWriteLimit(const std::string& path_end, std::size_t allowed) {
    platform::SetWriteLimitForTesting(
        [path_end, allowed](const std::string& path, std::size_t requested) {
          const bool match =
              path.size() >= path_end.size() &&
              path.compare(path.size() - path_end.size(), path_end.size(), path_end) == 0;
          return match ? std::min(requested, allowed) : requested;
        });
  }
  ~ScopedWriteLimit() { platform::SetWriteLimitForTesting(nullptr); }
  ScopedWriteLimit(const ScopedWriteLimit&) = delete;
  ScopedWriteLimit& operator=(const ScopedWriteLimit&) = delete;
};

}  // namespace testsupport

#endif  // TESTS_SUPPORT_SCOPEDWRITELIMIT_H_
