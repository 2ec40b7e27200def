// What the host program needs from the operating system beyond the
// platform layer: absolute paths, and the stop signals of a terminal (Ctrl-C).
#ifndef STANDINS_HOST_PROGRAM_HOSTSYSTEM_H_
#define STANDINS_HOST_PROGRAM_HOSTSYSTEM_H_

#include <string>

namespace host {

// True when `path` is absolute on this system.
bool IsAbsoluteFilePath(const std::string& path);

// From now on, an interrupt or termination signal sets the flag that
// StopRequested reads instead of ending the process.
void InstallStopHandlers();

// True once a stop signal arrived.
bool StopRequested();

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_HOSTSYSTEM_H_
