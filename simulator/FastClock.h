// The rehearsal's fast clock.  `--speed N` runs every process of a run
// (the simulator with its market side and database, the host with the
// plug-in, the market-data server) on one clock N times faster than real
// time: the simulator runs itself again under libfaketime's `faketime`
// wrapper, whose clock its children inherit and share from its start.
// None of them is told: they read the time and sleep as always.
//
// Every wait of the simulator for a real cost (a child starting or
// stopping, the host's slack beyond its planned cycles) is counted on the
// fast clock as that real cost times the speed, so a faster clock never
// cuts a rehearsal short.
#ifndef SIMULATOR_FASTCLOCK_H_
#define SIMULATOR_FASTCLOCK_H_

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Set in the environment of the simulator run again on the fast clock:
// its speed.
extern const char kFastClockVariable[];
// The Debian package and program of libfaketime's wrapper.
extern const char kFaketimeProgram[];
// Why the Windows rehearsal takes no --speed.
extern const char kNoFastClockUnderWine[];

// libfaketime's time format (faketime -f): the clock `offset_seconds` from real
// time, N times as fast: "+0 xN", "-3600 xN".  (An absolute start, "@...",
// would start each process's clock anew; an offset keeps one clock for
// all.)
std::string FakeTimeFormat(int speed, int64_t offset_seconds);

// The command that runs `self` with `arguments` on that clock (the
// multi-threaded variant of the library: the host runs schemes on threads).
std::vector<std::string> FastClockCommand(const std::string& faketime,
                                          const std::string& fake_time, const std::string& self,
                                          const std::vector<std::string>& arguments);

// The speed of this process's clock: the value of kFastClockVariable, 1
// when it is not set (or not a speed).
int RunClockSpeed();
// Reads the speed from the environment again (after it was set or removed).
void RefreshRunClockSpeed();

// `real_ms` milliseconds of real time, counted on this process's clock.
int64_t OnRunClock(int64_t real_ms);

}  // namespace sim

#endif  // SIMULATOR_FASTCLOCK_H_
