// The tasks the host has started, by host handle.  A task is entered just
// before OnStart is called (the plug-in asks for its parameters and the
// computer identity during OnStart) and marked stopped after OnStop or a
// failed OnStart.  Records are never freed while the table lives, so the
// texts handed out stay valid.  Thread-safe.
#ifndef STANDINS_HOST_TASKS_TASKTABLE_H_
#define STANDINS_HOST_TASKS_TASKTABLE_H_

#include <map>
#include <memory>
#include <string>

#include "platform/mutex.h"

namespace host {

struct TaskRecord {
  int handle = 0;
  int scheme_id = 0;
  std::string task_name;           // GBK
  std::string parameter_document;  // GBK, handed out by PvGetSchemaParameter
  int parameter_result = 0;        // the result PvGetSchemaParameter gives
};

class TaskTable {
 public:
  TaskTable() = default;
  TaskTable(const TaskTable&) = delete;
  TaskTable& operator=(const TaskTable&) = delete;

  // Enters `record` as started.  Returns false when its handle was used.
  bool Start(const TaskRecord& record);

  // Marks the task stopped; its record stays readable through Find.
  void Stop(int handle);

  // The record of `handle` (started or stopped), or null.  The record
  // lives as long as the table.
  const TaskRecord* Find(int handle) const;

  // True when `handle` names a started task.
  bool IsRunning(int handle) const;

  // True when a started task has this scheme id and task name.
  bool IsStarted(int scheme_id, const std::string& task_name) const;

 private:
  struct Entry {
    TaskRecord record;
    bool running = false;
  };
  mutable platform::Mutex mutex_;
  std::map<int, std::unique_ptr<Entry>> entries_;
};

}  // namespace host

#endif  // STANDINS_HOST_TASKS_TASKTABLE_H_
