// What the host's console tells of writes that failed during a run (a full
// disk): the event-log file that could not take entries, the plug-in's log
// files that could not take records, and how many were lost.
#ifndef SIMULATOR_WRITEFAILURES_H_
#define SIMULATOR_WRITEFAILURES_H_

#include <string>
#include <vector>

namespace sim {

// At most this many lines are kept; a later one says how many more came.
constexpr std::size_t kMaxWriteFailureLines = 10;

// The lines of `console` (the host's standard output and error) that tell
// of failed writes, in order.
std::vector<std::string> WriteFailureLines(const std::string& console);

// The same for the file `console_file` (none when it cannot be read).
std::vector<std::string> WriteFailureLinesOfFile(const std::string& console_file);

}  // namespace sim

#endif  // SIMULATOR_WRITEFAILURES_H_
