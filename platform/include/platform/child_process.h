// Child processes whose output is read through a pipe.
#ifndef PLATFORM_CHILD_PROCESS_H_
#define PLATFORM_CHILD_PROCESS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Runs the program `argv[0]` with the arguments `argv[1..]` and waits for
// it.  Its standard output and standard error go into one pipe, which is
// read until it closes; at most `max_bytes` of it are kept in `output`.
// POSIX: the program is looked up in PATH and started without a shell.
// Windows: the command line is "Cmd.exe /C " followed by the arguments
// joined by blanks, started with a hidden window.
// Returns false (and leaves `output` empty) when the pipe or the process
// cannot be created.  `exit_code`, when given, receives the program's exit
// status (127 when it could not be run; 128 + the signal number when a
// signal ended it on POSIX; -1 when the status could not be collected).
// `output` may be nullptr when the text is not wanted.
bool RunAndCaptureOutput(const std::vector<std::string>& argv,
                         std::size_t max_bytes, std::string* output,
                         int* exit_code = nullptr);

}  // namespace platform

#endif  // PLATFORM_CHILD_PROCESS_H_
