/*
 * Runs a callable on a POSIX thread whose handle and running flag sit in a heap State. The
 * constructor starts it, and Join, which the destructor also calls, waits once, so the State
 * outlives the body that reads it.
 */
#include "TestThread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <utility>

namespace platform_test {

struct TestThread::State {
  std::function<void()> body;
  pthread_t thread{};
  bool running = false;
};

namespace {

void* RunBody(void* state) {
  static_cast<TestThread::State*>(state)->body();
  return nullptr;
}

}  // namespace

TestThread::TestThread(std::function<void()> body) : state_(new State) {
  state_->body = std::move(body);
  int rc = ::pthread_create(&state_->thread, nullptr, RunBody, state_.get());
  // pthread_create returns the error number rather than reporting it through errno.
  if (rc != 0) {
    ADD_FAILURE() << "thread not started: " << std::strerror(rc);
    return;
  }
  state_->running = true;
}

TestThread::~TestThread() { Join(); }

void TestThread::Join() {
  if (!state_->running) return;
  ::pthread_join(state_->thread, nullptr);
  state_->running = false;
}

void YieldThread() { ::sched_yield(); }

}  // namespace platform_test
