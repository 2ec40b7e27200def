// Threads of the standard library (the Linux host; a Windows version of
// the host program brings its own file).
#include "program/SchemeThreads.h"

#include <system_error>
#include <thread>

namespace host {

void RunConcurrently(const std::vector<std::function<void()>>& jobs) {
  std::vector<std::thread> threads;
  std::vector<const std::function<void()>*> left_over;
  threads.reserve(jobs.size());
  for (const auto& job : jobs) {
    try {
      threads.emplace_back(job);
    } catch (const std::system_error&) {
      left_over.push_back(&job);
    }
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto* job : left_over) (*job)();
}

}  // namespace host
