/*
 * Keeps one heap entry per handle under a mutex. Start adds it as running and Stop only clears
 * that flag, so Find still sees stopped tasks while IsRunning and IsStarted pass over them.
 */
#include "tasks/TaskTable.h"

namespace host {

bool TaskTable::Start(const TaskRecord& record) {
  platform::MutexLock lock(&mutex_);
  // A stopped task keeps its entry, so its handle cannot be started again.
  if (entries_.count(record.handle) != 0) return false;
  auto entry = std::make_unique<Entry>();
  entry->record = record;
  entry->running = true;
  entries_.emplace(record.handle, std::move(entry));
  return true;
}

void TaskTable::Stop(int handle) {
  platform::MutexLock lock(&mutex_);
  auto found = entries_.find(handle);
  if (found != entries_.end()) found->second->running = false;
}

const TaskRecord* TaskTable::Find(int handle) const {
  platform::MutexLock lock(&mutex_);
  auto found = entries_.find(handle);
  // The pointer is used after the lock is gone, which works because no method erases or rewrites a
  // record once Start has stored it.
  return found != entries_.end() ? &found->second->record : nullptr;
}

bool TaskTable::IsRunning(int handle) const {
  platform::MutexLock lock(&mutex_);
  auto found = entries_.find(handle);
  return found != entries_.end() && found->second->running;
}

bool TaskTable::IsStarted(int scheme_id, const std::string& task_name) const {
  platform::MutexLock lock(&mutex_);
  for (const auto& entry : entries_) {
    const Entry& e = *entry.second;
    if (e.running && e.record.scheme_id == scheme_id &&
        e.record.task_name == task_name) {
      return true;
    }
  }
  return false;
}

}  // namespace host
