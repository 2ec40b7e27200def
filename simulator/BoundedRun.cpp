/*
 * Runs one child with its output captured, taking the lines that are ready between short waits for
 * its exit. When the child ends or the deadline passes, the lines still left are drained into the
 * same result.
 */
#include "BoundedRun.h"

#include <time.h>

#include "os/ChildProcess.h"

namespace sim {
namespace {

constexpr int kReadSliceMs = 100;
constexpr int kStopGraceMs = 3000;
constexpr int kDrainMs = 1000;

// A monotonic clock, so setting the system time does not move a deadline.
long long NowMs() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

std::string RunResult::Describe() const {
  std::string text;
  if (!started) {
    text = "not started: " + error;
  } else if (timed_out) {
    text = "stopped at its time limit";
  } else {
    text = "exit status " + std::to_string(exit_code);
  }
  return text + "; output:\n" + output;
}

RunResult RunBounded(const RunRequest& request) {
  RunResult result;
  sim::ChildProcess child;
  sim::ChildSpec launch;
  launch.argv = request.argv;
  launch.environment = request.environment;
  launch.working_directory = request.working_directory;
  launch.capture_output = true;
  if (!child.Start(launch, &result.error)) return result;
  result.started = true;
  const long long deadline = NowMs() + request.timeout_ms;
  std::string line;
  for (;;) {
    while (child.ReadLine(0, &line)) result.output += line + "\n";
    if (child.Wait(kReadSliceMs, &result.exit_code)) break;
    // Checked after the wait, so a child that ends in the last slice counts as finished, not as
    // timed out.
    if (NowMs() >= deadline) {
      result.timed_out = true;
      result.exit_code = child.Stop(kStopGraceMs);
      break;
    }
  }
  while (child.ReadLine(kDrainMs, &line)) result.output += line + "\n";
  return result;
}

}  // namespace sim
