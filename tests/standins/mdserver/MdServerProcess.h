// Runs vexa-mdserver as a child process for tests: started on 127.0.0.1
// with a free port (or a given one), its password handed over in the
// environment, its "listening on" line awaited with a bounded wait.
#ifndef TESTS_STANDINS_MDSERVER_MDSERVERPROCESS_H_
#define TESTS_STANDINS_MDSERVER_MDSERVERPROCESS_H_

#include <string>
#include <sys/types.h>
#include <vector>

class MdServerProcess {
 public:
  static const char kPassword[];

  MdServerProcess() = default;
  ~MdServerProcess();  // Kills the server when it still runs.
  MdServerProcess(const MdServerProcess&) = delete;
  MdServerProcess& operator=(const MdServerProcess&) = delete;

  // Starts the server with `extra` options (after --port and the password
  // options) and waits up to 10 s for its port.  Returns false when it did
  // not come up; `output()` then holds what it printed.
  bool Start(const std::vector<std::string>& extra = {}, int port = 0);

  // SIGTERM, then waits up to 10 s.  Returns the exit code (-1 when it had
  // to be killed).
  int Stop();
  // Closes the server's standard input and waits up to 10 s for its exit.
  int CloseInputAndWait();

  int port() const { return port_; }
  bool running() const { return pid_ > 0; }
  // The address for WSNADDR: "//127.0.0.1:<port>".
  std::string address() const;
  // Standard output and error read so far.
  const std::string& output() const { return output_; }
  // Reads what the server printed since (bounded by `wait_ms`).
  void ReadOutput(int wait_ms);

 private:
  int WaitForExit(int wait_ms);

  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int output_fd_ = -1;
  int port_ = 0;
  std::string output_;
};

#endif  // TESTS_STANDINS_MDSERVER_MDSERVERPROCESS_H_
