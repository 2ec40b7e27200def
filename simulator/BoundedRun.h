// Runs a program to its end within a time limit and keeps what it printed.
// A program still running at the limit is stopped (its whole process
// group), so nothing is left running behind it.
#ifndef SIMULATOR_BOUNDEDRUN_H_
#define SIMULATOR_BOUNDEDRUN_H_

#include <string>
#include <utility>
#include <vector>

namespace sim {

struct RunResult {
  bool started = false;
  bool timed_out = false;
  int exit_code = -1;
  std::string output;  // standard output and standard error together
  std::string error;   // why it could not start
  bool ok() const { return started && !timed_out && exit_code == 0; }
  // One line for a failure message: how it ended and what it printed.
  std::string Describe() const;
};

struct RunRequest {
  std::vector<std::string> argv;  // argv[0] is a path, not looked up in PATH
  std::vector<std::pair<std::string, std::string>> environment;  // added or replaced
  std::string working_directory;  // "" keeps the caller's
  int timeout_ms = 60000;
};

RunResult RunBounded(const RunRequest& request);

}  // namespace sim

#endif  // SIMULATOR_BOUNDEDRUN_H_
