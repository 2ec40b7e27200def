#include "program/CycleRecord.h"

namespace host {

bool CycleRecord::Open(const std::string& path, std::string* error) {
  platform::MutexLock lock(&mutex_);
  if (!file_.Open(path)) {
    *error = "cannot open the cycle record '" + path + "': " + file_.last_error_text();
    return false;
  }
  return true;
}

std::string CycleRecord::Line(int task_handle, int cycle, int64_t start_micros,
                              int64_t end_micros) {
  return std::to_string(task_handle) + " " + std::to_string(cycle) + " " +
         std::to_string(start_micros) + " " + std::to_string(end_micros) + "\n";
}

void CycleRecord::Add(int task_handle, int cycle, int64_t start_micros, int64_t end_micros) {
  const std::string line = Line(task_handle, cycle, start_micros, end_micros);
  platform::MutexLock lock(&mutex_);
  if (file_.is_open()) file_.AppendWhole(line.data(), line.size());
}

}  // namespace host
