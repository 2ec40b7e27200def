/*
 * Runs TCP over IPv4 with blocking calls built from non-blocking sockets and poll. A time-out is
 * turned once into a deadline on the monotonic clock, and each later wait gets only what is left
 * of it, so a transfer in many pieces keeps one overall limit. Transfers try the system call first
 * and poll only when it would block. Connecting, listening and accepting create the descriptors
 * non-blocking, which the transfer loops rely on; a Socket then owns each one and closes it.
 */
#include "net/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <vector>

namespace wtuxnet {
namespace {

int Fd(const Socket& socket) { return static_cast<int>(socket.handle()); }

// Milliseconds left until `deadline`; -1 (no limit) when the deadline is
// negative; never below 0 otherwise.
int Remaining(std::int64_t deadline) {
  if (deadline < 0) return -1;
  const std::int64_t left = deadline - MonotonicMillis();
  // With a deadline of 5000, a clock at 4800 gives 200; at 5100 it gives 0, so poll checks once
  // without blocking. A negative result here would make poll wait forever.
  return left > 0 ? static_cast<int>(left) : 0;
}

std::int64_t DeadlineAfter(int timeout_ms) {
  // A time-out of 0 gives the current time, not -1, so "do not wait" stays distinct from "no
  // limit".
  return timeout_ms < 0 ? -1 : MonotonicMillis() + timeout_ms;
}

// Waits for `events` on `fd` until the deadline.
IoStatus WaitFor(int fd, short events, std::int64_t deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, Remaining(deadline));
    // poll also reports errors and hang-ups here, whatever was asked for, so kOk only means that
    // the next system call will not block; that call finds the actual failure.
    if (ready > 0) return IoStatus::kOk;
    if (ready == 0) return IoStatus::kTimeout;
    // After a signal the loop polls again with the time still left, so interruptions do not extend
    // the wait.
    if (errno != EINTR) return IoStatus::kError;
  }
}

bool ResolveIpv4(const std::string& host, int port, sockaddr_in* address, std::string* error) {
  std::memset(address, 0, sizeof *address);
  address->sin_family = AF_INET;
  address->sin_port = htons(static_cast<std::uint16_t>(port));
  // A numeric address is finished here without asking the resolver.
  if (::inet_pton(AF_INET, host.c_str(), &address->sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    *error = "cannot resolve host " + host;
    return false;
  }
  // Only the address of the first result is copied; the port stays as set above, since the lookup
  // was made without a service name.
  address->sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

// Reads errno, so it must run right after the failed call, before a Socket destructor or another
// call can change it.
std::string SystemError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before the new one is taken over; the self-assignment
    // test keeps this from closing the one being moved.
    Close();
    handle_ = other.handle_;
    other.handle_ = kInvalid;
  }
  return *this;
}

void Socket::Close() {
  if (handle_ != kInvalid) {
    ::close(static_cast<int>(handle_));
    // Makes a second Close, or the destructor, do nothing; otherwise it could close an unrelated
    // descriptor that has since received the same number.
    handle_ = kInvalid;
  }
}

void Socket::Shutdown() {
  // handle_ is left alone, so the number cannot be reused while another thread still waits on it.
  if (handle_ != kInvalid) ::shutdown(static_cast<int>(handle_), SHUT_RDWR);
}

bool StartSockets() { return true; }

std::int64_t MonotonicMillis() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // For example, 12 s and 345678901 ns give 12345.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool ConnectTcp(const std::string& host, int port, int timeout_ms, Socket* out,
                std::string* error) {
  if (port <= 0 || port > 65535) {
    *error = "invalid port";
    return false;
  }
  sockaddr_in address;
  if (!ResolveIpv4(host, port, &address, error)) return false;
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket.valid()) {
    *error = SystemError("socket");
    return false;
  }
  const int fd = Fd(socket);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // A non-blocking connect normally reports EINPROGRESS and finishes later; the socket becomes
    // writable when it has succeeded or failed.
    if (errno != EINPROGRESS) {
      *error = SystemError("connect");
      return false;
    }
    const IoStatus waited = WaitFor(fd, POLLOUT, DeadlineAfter(timeout_ms));
    if (waited == IoStatus::kTimeout) {
      *error = "connect: timed out";
      return false;
    }
    // Writable does not mean connected: SO_ERROR holds the outcome, 0 for success, otherwise the
    // error number, which goes into errno for SystemError.
    int failure = 0;
    socklen_t size = sizeof failure;
    if (waited != IoStatus::kOk || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 ||
        failure != 0) {
      errno = failure;
      *error = SystemError("connect");
      return false;
    }
  }
  // Turns off Nagle's algorithm, so small messages are sent at once instead of waiting for earlier
  // data to be acknowledged.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  *out = std::move(socket);
  return true;
}

bool ListenTcp(const std::string& host, int port, Socket* out, int* bound_port,
               std::string* error) {
  if (port < 0 || port > 65535) {
    *error = "invalid port";
    return false;
  }
  sockaddr_in address;
  if (!ResolveIpv4(host, port, &address, error)) return false;
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket.valid()) {
    *error = SystemError("socket");
    return false;
  }
  const int fd = Fd(socket);
  // Has to be set before bind to have an effect on it.
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    *error = SystemError("bind");
    return false;
  }
  if (::listen(fd, 64) != 0) {
    *error = SystemError("listen");
    return false;
  }
  // Asks the system for the bound address, because with port 0 the number is chosen during bind.
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    *error = SystemError("getsockname");
    return false;
  }
  *bound_port = ntohs(bound.sin_port);
  *out = std::move(socket);
  return true;
}

IoStatus AcceptConnection(const Socket& listener, int timeout_ms, Socket* client) {
  const IoStatus waited = WaitFor(Fd(listener), POLLIN, DeadlineAfter(timeout_ms));
  if (waited != IoStatus::kOk) return waited;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
  // are given again.
  const int fd = ::accept4(Fd(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) {
    // A client that gave up between poll and accept is no failure.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR
               ? IoStatus::kTimeout
               : IoStatus::kError;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  *client = Socket(fd);
  return IoStatus::kOk;
}

IoStatus SendAllParts(const Socket& socket, const char* first, std::size_t first_length,
                      const char* second, std::size_t second_length, int timeout_ms) {
  const std::int64_t deadline = DeadlineAfter(timeout_ms);
  iovec parts[2] = {{const_cast<char*>(first), first_length},
                    {const_cast<char*>(second), second_length}};
  int next = 0;
  while (next < 2) {
    // Skips empty parts, including the null second part from SendAll; sending zero bytes would
    // return 0, which the code below does not count as progress.
    if (parts[next].iov_len == 0) {
      ++next;
      continue;
    }
    msghdr message{};
    message.msg_iov = parts + next;
    message.msg_iovlen = static_cast<std::size_t>(2 - next);
    const ssize_t sent = ::sendmsg(Fd(socket), &message, MSG_NOSIGNAL);
    if (sent > 0) {
      std::size_t done = static_cast<std::size_t>(sent);
      // Moves past what was sent. With parts of 8 and 100 bytes and 20 sent, the first is used up,
      // 12 remain in done, and the second continues at offset 12 with 88 bytes.
      while (next < 2 && done >= parts[next].iov_len) {
        done -= parts[next].iov_len;
        parts[next].iov_len = 0;
        ++next;
      }
      if (next < 2) {
        parts[next].iov_base = static_cast<char*>(parts[next].iov_base) + done;
        parts[next].iov_len -= done;
      }
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const IoStatus waited = WaitFor(Fd(socket), POLLOUT, deadline);
      // Some bytes may already have gone out, and the caller is not told how many, so the same
      // message cannot simply be sent again on this connection.
      if (waited != IoStatus::kOk) return waited;
      continue;
    }
    return errno == EPIPE || errno == ECONNRESET ? IoStatus::kClosed : IoStatus::kError;
  }
  return IoStatus::kOk;
}

IoStatus SendAll(const Socket& socket, const char* data, std::size_t length, int timeout_ms) {
  return SendAllParts(socket, data, length, nullptr, 0, timeout_ms);
}

IoStatus ReceiveExact(const Socket& socket, char* data, std::size_t length, int timeout_ms) {
  const std::int64_t deadline = DeadlineAfter(timeout_ms);
  while (length > 0) {
    const ssize_t got = ::recv(Fd(socket), data, length, 0);
    if (got > 0) {
      data += got;
      length -= static_cast<std::size_t>(got);
      continue;
    }
    // Since length is above 0 here, a result of 0 means the peer ended its stream, even if part of
    // the data has arrived.
    if (got == 0) return IoStatus::kClosed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const IoStatus waited = WaitFor(Fd(socket), POLLIN, deadline);
      if (waited != IoStatus::kOk) return waited;
      continue;
    }
    return errno == ECONNRESET ? IoStatus::kClosed : IoStatus::kError;
  }
  return IoStatus::kOk;
}

int WaitReadable(const std::intptr_t* handles, int count, int timeout_ms) {
  std::vector<pollfd> fds(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) fds[static_cast<std::size_t>(i)] = {static_cast<int>(handles[i]), POLLIN, 0};
  for (;;) {
    const int ready = ::poll(fds.data(), fds.size(), timeout_ms);
    if (ready == 0) return -1;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -2;
    }
    for (int i = 0; i < count; ++i) {
      // Any event counts, including a hang-up or an error, so a closed pipe is reported too. When
      // several are ready the lowest index wins, which makes the order of the handles their
      // priority.
      if (fds[static_cast<std::size_t>(i)].revents != 0) return i;
    }
    return -1;
  }
}

}  // namespace wtuxnet
