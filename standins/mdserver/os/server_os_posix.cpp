/*
 * Turns SIGINT and SIGTERM into a readable pipe end, so that a loop waiting on several handles
 * wakes for a stop as it does for a socket. The handler sets a flag and writes one byte; the flag
 * is what StopRequested reads, and the pipe ends the wait. The remaining functions put standard
 * input, pthreads and the system's random source behind the portable interface.
 */
#include "os/ServerOs.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <unistd.h>

namespace mdserver {
namespace {

volatile std::sig_atomic_t g_stop_requested = 0;
int g_stop_pipe[2] = {-1, -1};

void OnStopSignal(int) {
  g_stop_requested = 1;
  const char byte = 1;
  // The write end is non-blocking: a full pipe already wakes the loop.
  const ssize_t ignored = ::write(g_stop_pipe[1], &byte, 1);
  (void)ignored;
}

}  // namespace

std::intptr_t InstallStopSignals() {
  // The pipe must exist before the handlers, which write to it; a repeated call reuses the same
  // pair.
  if (g_stop_pipe[0] < 0 && ::pipe2(g_stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGINT, &action, nullptr) != 0 || ::sigaction(SIGTERM, &action, nullptr) != 0) {
    return -1;
  }
  // By default, writing to a connection whose peer has gone would raise SIGPIPE and end the
  // process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  return g_stop_pipe[0];
}

bool StopRequested() { return g_stop_requested != 0; }

std::intptr_t StandardInputHandle() { return STDIN_FILENO; }

bool DrainStandardInput() {
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) return true;  // one read per wake-up is enough
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

struct Thread::Impl {
  pthread_t thread;
  Function function;
  void* argument;
};

namespace {
void* RunThread(void* raw) {
  auto* impl = static_cast<Thread::Impl*>(raw);
  impl->function(impl->argument);
  return nullptr;
}
}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(Function function, void* argument) {
  if (impl_ != nullptr) return false;
  Impl* impl = new (std::nothrow) Impl{pthread_t(), function, argument};
  if (impl == nullptr) return false;
  if (::pthread_create(&impl->thread, nullptr, RunThread, impl) != 0) {
    delete impl;
    return false;
  }
  // Ownership is kept only once the thread runs, so a failed Start leaves nothing to join and can
  // be tried again.
  impl_ = impl;
  return true;
}

void Thread::Join() {
  if (impl_ == nullptr) return;
  ::pthread_join(impl_->thread, nullptr);
  delete impl_;
  impl_ = nullptr;
}

bool SystemRandomBytes(void* out, std::size_t length) {
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char* bytes = static_cast<char*>(out);
  while (length > 0) {
    const ssize_t got = ::read(fd, bytes, length);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    // A read may give fewer bytes than asked, so continue behind what has arrived.
    bytes += got;
    length -= static_cast<std::size_t>(got);
  }
  ::close(fd);
  return true;
}

}  // namespace mdserver
