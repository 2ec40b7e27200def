/*
 * Reads the requested bytes from /dev/urandom and hands them over only when complete; on failure
 * `out` is left unchanged.
 */
#include "os/SecureRandom.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace sim {

bool ReadSecureRandom(std::size_t count, std::string* out) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    // A read may return fewer bytes than asked for.
    const ssize_t got = ::read(fd, &bytes[done], count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  *out = bytes;
  return true;
}

}  // namespace sim
