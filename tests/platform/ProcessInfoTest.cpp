#include "platform/process_info.h"

#include <gtest/gtest.h>

#include <atomic>

#include "SystemProbe.h"
#include "TestThread.h"

namespace {

using platform::CurrentProcessId;
using platform::CurrentThreadId;
using platform_test::SystemProcessId;
using platform_test::SystemThreadId;
using platform_test::TestThread;

TEST(PlatformProcessInfo, ProcessId) {
  EXPECT_EQ(SystemProcessId(), CurrentProcessId());
}

TEST(PlatformProcessInfo, ThreadIdIsTheSystemsPerThread) {
  const int main_id = CurrentThreadId();
  EXPECT_EQ(SystemThreadId(), main_id);
  EXPECT_EQ(main_id, CurrentThreadId());  // Stable within a thread.

  // Two threads alive at the same time, so that their ids must differ.
  std::atomic<int> arrived{0};
  int ids[2] = {0, 0};
  int system_ids[2] = {0, 0};
  int process_ids[2] = {0, 0};
  auto body = [&](int i) {
    ids[i] = CurrentThreadId();
    system_ids[i] = SystemThreadId();
    process_ids[i] = CurrentProcessId();
    arrived.fetch_add(1);
    while (arrived.load() < 2) platform_test::YieldThread();
  };
  TestThread a([&] { body(0); });
  TestThread b([&] { body(1); });
  a.Join();
  b.Join();

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(system_ids[i], ids[i]);
    EXPECT_NE(main_id, ids[i]);
    // The thread's own id, not the process id that every thread shares.
    EXPECT_NE(CurrentProcessId(), ids[i]);
    EXPECT_EQ(CurrentProcessId(), process_ids[i]);
  }
  EXPECT_NE(ids[0], ids[1]);
}

}  // namespace
