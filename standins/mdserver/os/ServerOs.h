// The operating-system services of the market-data server besides its
// sockets (net/Socket.h): stop signals, standard input, threads and random
// bytes.  server_os_posix.cpp implements them on Linux.
#ifndef STANDINS_MDSERVER_OS_SERVEROS_H_
#define STANDINS_MDSERVER_OS_SERVEROS_H_

#include <cstddef>
#include <cstdint>

namespace mdserver {

// Routes SIGINT and SIGTERM to a stop request and ignores SIGPIPE.  Returns
// a handle that becomes readable once a stop was requested (for
// wtuxnet::WaitReadable), or -1 when the handlers cannot be installed.
std::intptr_t InstallStopSignals();

// True once SIGINT or SIGTERM arrived.
bool StopRequested();

// The handle of standard input (for wtuxnet::WaitReadable).
std::intptr_t StandardInputHandle();

// Reads and discards what is waiting on standard input.  Returns false when
// standard input has reached its end (or failed).
bool DrainStandardInput();

// A joinable thread.
class Thread {
 public:
  using Function = void (*)(void* argument);
  Thread() = default;
  ~Thread();  // Joins a thread that was started and not joined.
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts `function(argument)`.  Returns false when no thread can be made.
  bool Start(Function function, void* argument);
  // Waits for the thread's end (no effect when not started).
  void Join();

  struct Impl;  // defined by the implementation

 private:
  Impl* impl_ = nullptr;
};

// Fills `length` bytes at `out` from the system's random source.  Returns
// false when it cannot be read.
bool SystemRandomBytes(void* out, std::size_t length);

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_OS_SERVEROS_H_
