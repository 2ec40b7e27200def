#include "platform/mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::Mutex;
using platform::MutexLock;

TEST(PlatformMutex, OwnerMayLockAgain) {
  Mutex mutex;
  {
    MutexLock outer(&mutex);
    MutexLock inner(&mutex);  // Would deadlock on a plain mutex.
  }
  // Released as often as taken: another thread gets it.
  bool taken = false;
  std::thread other([&] {
    MutexLock lock(&mutex);
    taken = true;
  });
  other.join();
  EXPECT_TRUE(taken);
}

TEST(PlatformMutex, GuardsACounterAcrossThreads) {
  Mutex mutex;
  long counter = 0;
  const int kThreads = 4;
  const int kIncrements = 50000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kIncrements; ++i) {
        MutexLock lock(&mutex);
        // Read and write apart, so that an unguarded section loses updates.
        long seen = counter;
        counter = seen + 1;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(static_cast<long>(kThreads) * kIncrements, counter);
}

}  // namespace
