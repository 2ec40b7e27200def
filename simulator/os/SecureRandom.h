// Random bytes from the operating system, for the passwords and the key
// of a run.
#ifndef SIMULATOR_OS_SECURERANDOM_H_
#define SIMULATOR_OS_SECURERANDOM_H_

#include <cstddef>
#include <string>

namespace sim {

// Fills `out` with `count` random bytes.  Returns false when the system's
// source cannot be read.
bool ReadSecureRandom(std::size_t count, std::string* out);

}  // namespace sim

#endif  // SIMULATOR_OS_SECURERANDOM_H_
