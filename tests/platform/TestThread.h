// Threads for the tests of code that must hold up across threads.  (The
// Windows target's runtime, built with the win32 thread model, has no
// std::thread.)
#ifndef TESTS_PLATFORM_TEST_THREAD_H_
#define TESTS_PLATFORM_TEST_THREAD_H_

#include <functional>
#include <memory>

namespace platform_test {

// Runs `body` on a thread of its own from construction on.  A thread that
// cannot be started is a test failure, and `body` then never runs.
class TestThread {
 public:
  explicit TestThread(std::function<void()> body);
  // Waits for the thread unless Join did already.
  ~TestThread();
  TestThread(const TestThread&) = delete;
  TestThread& operator=(const TestThread&) = delete;

  // Waits until `body` has returned.
  void Join();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Lets another thread run.
void YieldThread();

}  // namespace platform_test

#endif  // TESTS_PLATFORM_TEST_THREAD_H_
