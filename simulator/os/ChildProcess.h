// A child process the simulator starts and must stop again: the host
// program or the market-data server.  The child runs in a process group of
// its own, so a Ctrl-C on the terminal reaches the simulator only, which
// then stops its children in order.  On Linux the child is also ended when
// the simulator dies without stopping it.
#ifndef SIMULATOR_OS_CHILDPROCESS_H_
#define SIMULATOR_OS_CHILDPROCESS_H_

#include <string>
#include <utility>
#include <vector>

namespace sim {

struct ChildSpec {
  // argv[0] is the program's path; it is not looked up in PATH.
  std::vector<std::string> argv;
  // Variables added to (or replacing those of) the simulator's environment.
  // Secrets reach a child this way only, never on its command line.
  std::vector<std::pair<std::string, std::string>> environment;
  // Variables of the simulator's environment the child does not get.
  std::vector<std::string> removed_environment;
  // The child's current directory; "" keeps the simulator's.
  std::string working_directory;
  // Standard output and error are appended to this file ("" = /dev/null),
  // unless `capture_output` asks for a pipe instead.
  std::string output_file;
  bool capture_output = false;
  // Standard input is a pipe that stays open while the child runs; the
  // child sees its end when the simulator closes it or dies.
  bool stdin_pipe = false;
};

class ChildProcess {
 public:
  ChildProcess();
  // Stops a child still running (Stop with a short grace period).
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the child.  Returns false with a message naming the program when
  // it cannot be started (no such file, not executable, no resources).
  bool Start(const ChildSpec& launch, std::string* error);

  // Reads one line of the captured output, waiting at most `timeout_ms`.
  // Returns false on time-out or when the output ended.
  bool ReadLine(int timeout_ms, std::string* line);

  // True once the child has ended; `*exit_code` is its status (128 + the
  // signal number when a signal ended it).
  bool Exited(int* exit_code);

  // Waits up to `timeout_ms` for the child to end.
  bool Wait(int timeout_ms, int* exit_code);

  // Asks the child to stop (SIGINT, as Ctrl-C would), waits up to
  // `grace_ms`, then kills it.  Returns its exit status; -1 when nothing
  // was started.  Closes the standard-input pipe first; what the child
  // wrote before it ended can still be read with ReadLine.
  int Stop(int grace_ms);

  // True between a successful Start and the moment the child was reaped.
  bool running() const { return pid_ > 0 && !reaped_; }
  int pid() const { return pid_; }

  // The most memory the child held resident at any time, in KiB, as the
  // system reports it when the child is reaped (its own peak, including
  // any children it waited for); -1 until then or when it was not told.
  long long peak_resident_kib() const { return peak_resident_kib_; }

 private:
  void CloseStdin();

  int pid_ = -1;
  bool reaped_ = false;
  int exit_code_ = -1;
  long long peak_resident_kib_ = -1;
  int output_fd_ = -1;
  int stdin_fd_ = -1;
  std::string pending_;  // captured output not yet returned as a line
};

}  // namespace sim

#endif  // SIMULATOR_OS_CHILDPROCESS_H_
