#include "platform/mutex.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestThread.h"

namespace {

using platform::Mutex;
using platform::MutexLock;
using platform_test::TestThread;

TEST(PlatformMutex, OwnerMayLockAgain) {
  Mutex mutex;
  {
    MutexLock outer(&mutex);
    MutexLock inner(&mutex);  // Would deadlock on a plain mutex.
  }
  // Released as often as taken: another thread gets it.
  bool taken = false;
  TestThread other([&] {
    MutexLock lock(&mutex);
    taken = true;
  });
  other.Join();
  EXPECT_TRUE(taken);
}

TEST(PlatformMutex, GuardsACounterAcrossThreads) {
  Mutex mutex;
  long counter = 0;
  const int kThreads = 4;
  const int kIncrements = 50000;
  std::vector<std::unique_ptr<TestThread>> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.push_back(std::make_unique<TestThread>([&] {
      for (int i = 0; i < kIncrements; ++i) {
        MutexLock lock(&mutex);
        // Read and write apart, so that an unguarded section loses updates.
        long seen = counter;
        counter = seen + 1;
      }
    }));
  }
  for (auto& t : threads) t->Join();
  EXPECT_EQ(static_cast<long>(kThreads) * kIncrements, counter);
}

}  // namespace
