// Ctrl-C and termination requests to the simulator: from InstallStopSignals
// on, SIGINT and SIGTERM set a flag instead of ending the process, so that
// the simulator can stop what it started and still print its summary.
#ifndef SIMULATOR_OS_STOPSIGNAL_H_
#define SIMULATOR_OS_STOPSIGNAL_H_

namespace sim {

void InstallStopSignals();

// True once a stop was requested.
bool StopRequested();

// Sets the flag as a signal would (tests).
void RequestStop();

}  // namespace sim

#endif  // SIMULATOR_OS_STOPSIGNAL_H_
