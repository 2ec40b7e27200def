// TCP sockets of the Tuxedo stand-ins (the client library and the
// market-data server): the only code of theirs that includes socket headers.
// socket_posix.cpp implements it on Linux; a Winsock twin follows the same
// interface for wtuxws32.dll.
#ifndef STANDINS_WTUXWS32_NET_SOCKET_H_
#define STANDINS_WTUXWS32_NET_SOCKET_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace wtuxnet {

// Outcome of a blocking operation with a time-out.
enum class IoStatus {
  kOk,
  kTimeout,  // nothing (more) arrived or could be sent in time
  kClosed,   // the peer closed the connection
  kError,    // the connection failed
};

// A connected or listening socket; closes itself.  Movable, not copyable.
class Socket {
 public:
  Socket() : handle_(kInvalid) {}
  explicit Socket(std::intptr_t handle) : handle_(handle) {}
  ~Socket() { Close(); }
  Socket(Socket&& other) noexcept : handle_(other.handle_) { other.handle_ = kInvalid; }
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool valid() const { return handle_ != kInvalid; }
  std::intptr_t handle() const { return handle_; }
  void Close();
  // Ends both directions so that a thread blocked on this socket returns;
  // the handle stays open until Close.
  void Shutdown();

 private:
  static constexpr std::intptr_t kInvalid = -1;
  std::intptr_t handle_;
};

// Prepares the socket library of the process (once; cheap afterwards).
// Returns false when it cannot be used.
bool StartSockets();

// Milliseconds of a monotonic clock, for deadlines of network waits.
std::int64_t MonotonicMillis();

// Connects to `host`:`port` (a numeric IPv4 address or a name) within
// `timeout_ms`.  Returns true with the connected socket in `out`; false with
// the reason in `error`.
bool ConnectTcp(const std::string& host, int port, int timeout_ms, Socket* out,
                std::string* error);

// Listens on `host`:`port`; port 0 picks a free one.  The address may be
// reused at once after a restart.  Returns true with the socket and the port
// actually bound; false with the reason in `error`.
bool ListenTcp(const std::string& host, int port, Socket* out, int* bound_port,
               std::string* error);

// Waits up to `timeout_ms` (negative: without limit) for a connection.
IoStatus AcceptConnection(const Socket& listener, int timeout_ms, Socket* client);

// Sends all `length` bytes, or receives exactly `length` bytes, within
// `timeout_ms` for the whole transfer (negative: without limit).  A peer
// that closes first gives kClosed.  Never raises SIGPIPE.
IoStatus SendAll(const Socket& socket, const char* data, std::size_t length, int timeout_ms);
IoStatus ReceiveExact(const Socket& socket, char* data, std::size_t length, int timeout_ms);

// Sends `first` and then `second` like one SendAll of the two joined, but
// without joining them (one gathering write where the system has one).
IoStatus SendAllParts(const Socket& socket, const char* first, std::size_t first_length,
                      const char* second, std::size_t second_length, int timeout_ms);

// Waits up to `timeout_ms` until one of `count` descriptors can be read.
// Returns the index of the first readable one, -1 on time-out, -2 on error.
// For the servers' main loops (a listener beside a stop pipe or stdin).
int WaitReadable(const std::intptr_t* handles, int count, int timeout_ms);

}  // namespace wtuxnet

#endif  // STANDINS_WTUXWS32_NET_SOCKET_H_
