#include "platform/process_info.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using platform::CurrentProcessId;
using platform::CurrentThreadId;

int KernelThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

TEST(PlatformProcessInfo, ProcessId) {
  EXPECT_EQ(static_cast<int>(::getpid()), CurrentProcessId());
}

TEST(PlatformProcessInfo, ThreadIdIsTheKernelsPerThread) {
  const int main_id = CurrentThreadId();
  EXPECT_EQ(KernelThreadId(), main_id);
  EXPECT_EQ(main_id, CurrentThreadId());  // Stable within a thread.

  // Two threads alive at the same time, so that their ids must differ.
  std::atomic<int> arrived{0};
  int ids[2] = {0, 0};
  int kernel_ids[2] = {0, 0};
  int process_ids[2] = {0, 0};
  auto body = [&](int i) {
    ids[i] = CurrentThreadId();
    kernel_ids[i] = KernelThreadId();
    process_ids[i] = CurrentProcessId();
    arrived.fetch_add(1);
    while (arrived.load() < 2) std::this_thread::yield();
  };
  std::thread a(body, 0);
  std::thread b(body, 1);
  a.join();
  b.join();

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(kernel_ids[i], ids[i]);
    EXPECT_NE(main_id, ids[i]);
    // The thread's own id, not the process id that every thread shares.
    EXPECT_NE(CurrentProcessId(), ids[i]);
    EXPECT_EQ(CurrentProcessId(), process_ids[i]);
  }
  EXPECT_NE(ids[0], ids[1]);
}

}  // namespace
