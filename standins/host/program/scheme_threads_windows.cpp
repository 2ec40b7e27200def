// Windows threads of the C runtime (_beginthreadex, so that the runtime's
// per-thread state is set up for each loop).
#include "program/SchemeThreads.h"

#include <process.h>
#include <windows.h>

#include <cstdint>

namespace host {
namespace {

// As with std::thread, an exception leaving a job ends the process.
unsigned __stdcall RunJob(void* job) noexcept {
  (*static_cast<const std::function<void()>*>(job))();
  return 0;
}

}  // namespace

void RunConcurrently(const std::vector<std::function<void()>>& jobs) {
  std::vector<HANDLE> threads;
  std::vector<const std::function<void()>*> left_over;
  threads.reserve(jobs.size());
  for (const auto& job : jobs) {
    void* argument = const_cast<std::function<void()>*>(&job);
    const std::uintptr_t thread = ::_beginthreadex(nullptr, 0, RunJob, argument, 0, nullptr);
    if (thread == 0) {
      left_over.push_back(&job);
    } else {
      threads.push_back(reinterpret_cast<HANDLE>(thread));
    }
  }
  // One wait per thread: WaitForMultipleObjects takes at most 64 handles.
  for (HANDLE thread : threads) {
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
  }
  for (const auto* job : left_over) (*job)();
}

}  // namespace host
