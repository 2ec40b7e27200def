/*
 * Runs a callable on a Windows thread kept in a heap State. A null handle stands for both not
 * started and already joined, so Join and the destructor after it wait for the thread and close
 * its handle once at the most.
 */
#include "TestThread.h"

#include <gtest/gtest.h>
#include <process.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <windows.h>

namespace platform_test {

struct TestThread::State {
  std::function<void()> body;
  HANDLE thread = nullptr;
};

namespace {

// _beginthreadex rather than CreateThread: the body uses the C runtime.
unsigned __stdcall RunBody(void* state) {
  static_cast<TestThread::State*>(state)->body();
  return 0;
}

}  // namespace

TestThread::TestThread(std::function<void()> body) : state_(new State) {
  state_->body = std::move(body);
  uintptr_t thread = ::_beginthreadex(nullptr, 0, RunBody, state_.get(), 0, nullptr);
  // _beginthreadex signals failure with 0 and leaves the reason in errno, which is why strerror
  // fits here.
  if (thread == 0) {
    ADD_FAILURE() << "thread not started: " << std::strerror(errno);
    return;
  }
  state_->thread = reinterpret_cast<HANDLE>(thread);
}

TestThread::~TestThread() { Join(); }

void TestThread::Join() {
  if (state_->thread == nullptr) return;
  ::WaitForSingleObject(state_->thread, INFINITE);
  ::CloseHandle(state_->thread);
  state_->thread = nullptr;
}

void YieldThread() { ::SwitchToThread(); }

}  // namespace platform_test
