/*
 * Counts every reported misuse but stores and forwards only the first kMaxKept, all under one
 * mutex.
 */
#include "message/MisuseReport.h"

#include <utility>

namespace host {

void MisuseReport::SetListener(Listener listener) {
  platform::MutexLock lock(&mutex_);
  listener_ = std::move(listener);
}

void MisuseReport::Report(const std::string& operation, const std::string& problem) {
  platform::MutexLock lock(&mutex_);
  ++count_;
  if (static_cast<int>(descriptions_.size()) >= kMaxKept) return;
  descriptions_.push_back(operation + ": " + problem);
  // Runs with the mutex held, so listener calls come one at a time and in stored order.
  if (listener_) listener_(descriptions_.back());
}

int MisuseReport::count() const {
  platform::MutexLock lock(&mutex_);
  return count_;
}

std::vector<std::string> MisuseReport::descriptions() const {
  platform::MutexLock lock(&mutex_);
  return descriptions_;
}

}  // namespace host
