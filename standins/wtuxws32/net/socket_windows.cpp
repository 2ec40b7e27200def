/*
 * Offers TCP calls with time limits on top of non-blocking Winsock sockets. ConnectTcp, ListenTcp
 * and AcceptConnection switch a socket to non-blocking mode before they hand it out, and the send
 * and receive loops rely on that: they try the operation first and poll only when it would block.
 * A time limit is turned into one deadline at the start, and later waits get what is left of it.
 * StartSockets has to succeed first, because Winsock refuses socket calls until WSAStartup has
 * run.
 */
#include "net/Socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace wtuxnet {
namespace {

SOCKET Raw(const Socket& socket) { return static_cast<SOCKET>(socket.handle()); }

// Turns a deadline into the wait WSAPoll expects: -1 waits without limit, 0 looks once and
// returns. With a deadline of 5000, a clock at 4700 gives 300 and a clock at 5200 gives 0, not a
// negative number that would mean forever.
int Remaining(std::int64_t deadline) {
  if (deadline < 0) return -1;
  const std::int64_t left = deadline - MonotonicMillis();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The clock never gives a negative value, so -1 can stand for "no limit" without clashing with a
// real deadline.
std::int64_t DeadlineAfter(int timeout_ms) {
  return timeout_ms < 0 ? -1 : MonotonicMillis() + timeout_ms;
}

// kOk means only that the poll reported something, which may also be an error or a hang-up. The
// caller learns which from its next call on the socket.
IoStatus WaitFor(SOCKET socket, short events, std::int64_t deadline) {
  WSAPOLLFD p{};
  p.fd = socket;
  p.events = events;
  const int ready = ::WSAPoll(&p, 1, Remaining(deadline));
  if (ready > 0) return IoStatus::kOk;
  if (ready == 0) return IoStatus::kTimeout;
  return IoStatus::kError;
}

// Call this directly after the failing call: another socket call may replace the thread's last
// error.
std::string SystemError(const char* what) {
  return std::string(what) + ": socket error " + std::to_string(::WSAGetLastError());
}

// Tries the host as a numeric address first, which needs no lookup, and otherwise takes the first
// IPv4 result of the resolver. `*error` is set only on failure.
bool ResolveIpv4(const std::string& host, int port, sockaddr_in* address, std::string* error) {
  std::memset(address, 0, sizeof *address);
  address->sin_family = AF_INET;
  address->sin_port = htons(static_cast<u_short>(port));
  if (::inet_pton(AF_INET, host.c_str(), &address->sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    *error = "cannot resolve host " + host;
    return false;
  }
  // Only the address is copied, so the port stored above stays. The copy has to come before
  // freeaddrinfo releases the list.
  address->sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

bool MakeNonBlocking(SOCKET socket) {
  u_long on = 1;
  return ::ioctlsocket(socket, FIONBIO, &on) == 0;
}

// Reads the last error without clearing it, so a caller that gets false can still fetch the same
// code for its own result.
bool WouldBlock() {
  const int error = ::WSAGetLastError();
  return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS;
}

}  // namespace

// The old handle is closed first so that it does not leak, and `other` gives its handle up so that
// two objects never close the same one. Without the self check, Close would destroy the handle
// being moved.
Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = kInvalid;
  }
  return *this;
}

// Resetting the handle makes a second call do nothing; otherwise it could close an unrelated
// socket that was given the same number.
void Socket::Close() {
  if (handle_ != kInvalid) {
    ::closesocket(static_cast<SOCKET>(handle_));
    handle_ = kInvalid;
  }
}

// Ends both directions but keeps the handle, so Close is still needed to release it.
void Socket::Shutdown() {
  if (handle_ != kInvalid) ::shutdown(static_cast<SOCKET>(handle_), SD_BOTH);
}

bool StartSockets() {
  // Function-local static: initialised once, thread-safe on both targets.
  static const bool started = [] {
    WSADATA data;
    // The result is kept for the life of the process, so a failed start is not tried again by
    // later calls.
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// Counts from system start, so setting the wall clock does not move a deadline.
std::int64_t MonotonicMillis() { return static_cast<std::int64_t>(::GetTickCount64()); }

// `*out` is replaced only on success. Port 0 is refused here, unlike in ListenTcp, since there is
// nothing to connect to.
bool ConnectTcp(const std::string& host, int port, int timeout_ms, Socket* out,
                std::string* error) {
  if (port <= 0 || port > 65535) {
    *error = "invalid port";
    return false;
  }
  sockaddr_in address;
  if (!ResolveIpv4(host, port, &address, error)) return false;
  Socket socket(static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
  if (!socket.valid() || !MakeNonBlocking(Raw(socket))) {
    *error = SystemError("socket");
    return false;
  }
  // On a non-blocking socket connect usually returns at once with "would block" while the
  // handshake goes on, so that error leads to a wait and not to a failure.
  if (::connect(Raw(socket), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (!WouldBlock()) {
      *error = SystemError("connect");
      return false;
    }
    // The limit starts counting here, after the name has been resolved.
    const IoStatus waited = WaitFor(Raw(socket), POLLWRNORM, DeadlineAfter(timeout_ms));
    if (waited == IoStatus::kTimeout) {
      *error = "connect: timed out";
      return false;
    }
    // The end of the wait does not prove a connection. SO_ERROR holds the outcome of the
    // handshake, and 0 means connected.
    int failure = 0;
    int size = sizeof failure;
    if (waited != IoStatus::kOk ||
        ::getsockopt(Raw(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &size) != 0 ||
        failure != 0) {
      *error = "connect: socket error " + std::to_string(failure);
      return false;
    }
  }
  // Turns off the delay that gathers small sends, so short frames leave at once. The result is not
  // checked because the connection works without it.
  BOOL one = TRUE;
  ::setsockopt(Raw(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  *out = std::move(socket);
  return true;
}

// Port 0 lets the system choose a free port; `*bound_port` then tells which one. `*out` and
// `*bound_port` are set only on success.
bool ListenTcp(const std::string& host, int port, Socket* out, int* bound_port,
               std::string* error) {
  if (port < 0 || port > 65535) {
    *error = "invalid port";
    return false;
  }
  sockaddr_in address;
  if (!ResolveIpv4(host, port, &address, error)) return false;
  Socket socket(static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
  if (!socket.valid() || !MakeNonBlocking(Raw(socket))) {
    *error = SystemError("socket");
    return false;
  }
  // No other process may take the port over while this one listens.
  BOOL exclusive = TRUE;
  ::setsockopt(Raw(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
               reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
  if (::bind(Raw(socket), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    *error = SystemError("bind");
    return false;
  }
  if (::listen(Raw(socket), 64) != 0) {
    *error = SystemError("listen");
    return false;
  }
  // Asks the socket for its port instead of returning `port`: after a bind to 0 the chosen number
  // is known only to the system.
  sockaddr_in bound{};
  int size = sizeof bound;
  if (::getsockname(Raw(socket), reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
    *error = SystemError("getsockname");
    return false;
  }
  *bound_port = ntohs(bound.sin_port);
  *out = std::move(socket);
  return true;
}

IoStatus AcceptConnection(const Socket& listener, int timeout_ms, Socket* client) {
  const IoStatus waited = WaitFor(Raw(listener), POLLRDNORM, DeadlineAfter(timeout_ms));
  if (waited != IoStatus::kOk) return waited;
  const SOCKET accepted = ::accept(Raw(listener), nullptr, nullptr);
  if (accepted == INVALID_SOCKET) {
    // The waiting client may have gone between the poll and the accept. That says nothing bad
    // about the listener, so it is reported like a wait in which nobody came.
    return WouldBlock() || ::WSAGetLastError() == WSAECONNRESET ? IoStatus::kTimeout
                                                                 : IoStatus::kError;
  }
  Socket socket(static_cast<std::intptr_t>(accepted));
  if (!MakeNonBlocking(accepted)) return IoStatus::kError;
  BOOL one = TRUE;
  ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  *client = std::move(socket);
  return IoStatus::kOk;
}

// kOk means that the system took all bytes of both parts. After any other result a part of them
// may already be sent, so the stream may stop in the middle of a frame. `second` may be null when
// its length is 0, because empty parts are skipped.
IoStatus SendAllParts(const Socket& socket, const char* first, std::size_t first_length,
                      const char* second, std::size_t second_length, int timeout_ms) {
  // One gathering send for both parts, so that a frame's few header bytes
  // do not go out in a segment of their own.  Each part is sent in pieces
  // that a WSABUF can describe.
  const std::int64_t deadline = DeadlineAfter(timeout_ms);
  const char* data[2] = {first, second};
  std::size_t left[2] = {first_length, second_length};
  int next = 0;
  // `next` is the first part that may still have unsent bytes; the parts before it are finished.
  while (next < 2) {
    if (left[next] == 0) {
      ++next;
      continue;
    }
    WSABUF parts[2];
    DWORD count = 0;
    for (int i = next; i < 2; ++i) {
      if (left[i] == 0) continue;
      // A WSABUF length has 32 bits while size_t may be wider, so one piece is limited to
      // 0x40000000 bytes.
      const bool cut = left[i] > 0x40000000u;
      parts[count].buf = const_cast<CHAR*>(data[i]);
      parts[count].len = static_cast<ULONG>(cut ? 0x40000000u : left[i]);
      ++count;
      if (cut) break;  // the rest of this part goes before the next part
    }
    DWORD sent = 0;
    if (::WSASend(Raw(socket), parts, count, &sent, 0, nullptr, nullptr) == 0) {
      // The system may take fewer bytes than offered. With 16 and 100 bytes left and 50 sent, the
      // first part is finished, 34 bytes count for the second, and 66 remain for the next round.
      std::size_t done = sent;
      while (next < 2 && done >= left[next]) {
        done -= left[next];
        left[next] = 0;
        ++next;
      }
      if (next < 2) {
        data[next] += done;
        left[next] -= done;
      }
      continue;
    }
    if (WouldBlock()) {
      // The deadline is shared by all rounds, so a slow peer that takes a few bytes at a time
      // cannot extend the limit.
      const IoStatus waited = WaitFor(Raw(socket), POLLWRNORM, deadline);
      if (waited != IoStatus::kOk) return waited;
      continue;
    }
    const int error = ::WSAGetLastError();
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN
               ? IoStatus::kClosed
               : IoStatus::kError;
  }
  return IoStatus::kOk;
}

IoStatus SendAll(const Socket& socket, const char* data, std::size_t length, int timeout_ms) {
  return SendAllParts(socket, data, length, nullptr, 0, timeout_ms);
}

// Reads before it waits, so bytes that have already arrived are delivered even with a limit of 0.
// A length of 0 gives kOk without touching the socket. After a failure `data` may be partly
// filled, and the count is not reported.
IoStatus ReceiveExact(const Socket& socket, char* data, std::size_t length, int timeout_ms) {
  const std::int64_t deadline = DeadlineAfter(timeout_ms);
  while (length > 0) {
    const int chunk = length > 0x40000000u ? 0x40000000 : static_cast<int>(length);
    const int got = ::recv(Raw(socket), data, chunk, 0);
    if (got > 0) {
      data += got;
      length -= static_cast<std::size_t>(got);
      continue;
    }
    // Zero bytes mean that the peer closed its side in order. This gives kClosed even when some of
    // the wanted bytes had come.
    if (got == 0) return IoStatus::kClosed;
    if (WouldBlock()) {
      const IoStatus waited = WaitFor(Raw(socket), POLLRDNORM, deadline);
      if (waited != IoStatus::kOk) return waited;
      continue;
    }
    const int error = ::WSAGetLastError();
    return error == WSAECONNRESET || error == WSAECONNABORTED ? IoStatus::kClosed
                                                               : IoStatus::kError;
  }
  return IoStatus::kOk;
}

// Returns the index of a ready socket, -1 when the time ran out and -2 when the poll failed.
int WaitReadable(const std::intptr_t* handles, int count, int timeout_ms) {
  // Sockets only: Winsock cannot wait for pipes or the console.
  std::vector<WSAPOLLFD> fds(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    fds[static_cast<std::size_t>(i)].fd = static_cast<SOCKET>(handles[i]);
    fds[static_cast<std::size_t>(i)].events = POLLRDNORM;
  }
  const int ready = ::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeout_ms);
  if (ready == 0) return -1;
  if (ready < 0) return -2;
  for (int i = 0; i < count; ++i) {
    // Errors and hang-ups count as ready too, so the caller's next read finds them. The lowest
    // index wins: if sockets 1 and 2 are both ready, the result is 1.
    if (fds[static_cast<std::size_t>(i)].revents != 0) return i;
  }
  return -1;
}

}  // namespace wtuxnet
