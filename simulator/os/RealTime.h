// Real time and the re-run on the fast clock, past libfaketime.
#ifndef SIMULATOR_OS_REALTIME_H_
#define SIMULATOR_OS_REALTIME_H_

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Microseconds of real time since an arbitrary start (the machine's boot),
// read from the kernel itself: libfaketime, which speeds up the clock of
// the functions of the C library, does not see this call.
int64_t RealMicros();

// The path of this program.
std::string SelfProgramPath();

// Replaces this process by `command` (argv[0] a full path) with `name` set
// to `value` in its environment.  Ctrl-C and termination requests are
// ignored from here on by the wrapper that `command` starts; the program
// it runs installs its own handling again.  Returns only on failure, with
// the reason.
std::string ExecWithVariable(const std::vector<std::string>& command, const std::string& name,
                             const std::string& value);

}  // namespace sim

#endif  // SIMULATOR_OS_REALTIME_H_
