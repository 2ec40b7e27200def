// The test limit on writes, shared by both targets' file writers.
#ifndef PLATFORM_SRC_WRITE_LIMIT_H_
#define PLATFORM_SRC_WRITE_LIMIT_H_

#include <cstddef>
#include <string>

namespace platform {
namespace internal {

// How many of `requested` bytes a write to `path` may take: `requested`
// unless a test set a limit.
std::size_t WriteAllowance(const std::string& path, std::size_t requested);

}  // namespace internal
}  // namespace platform

#endif  // PLATFORM_SRC_WRITE_LIMIT_H_
