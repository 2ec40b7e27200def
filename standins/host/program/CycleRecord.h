// The host's record of its cycles: one line per cycle of a scheme, when
// the host called Run and when Run returned, on the host's clock:
//
//   <task handle> <cycle> <start, microseconds since 1970> <end, microseconds>
//
// A rehearsal reads it to tell whether every planned cycle ran on time.
// The file is appended to line by line, whole lines only, so a reader
// never sees half a line; schemes on threads of their own share it.
#ifndef STANDINS_HOST_PROGRAM_CYCLERECORD_H_
#define STANDINS_HOST_PROGRAM_CYCLERECORD_H_

#include <cstdint>
#include <string>

#include "platform/file_write.h"
#include "platform/mutex.h"

namespace host {

class CycleRecord {
 public:
  // Opens (or creates, owner-only) `path` for appending.  Returns false
  // with the reason in `*error`.
  bool Open(const std::string& path, std::string* error);
  bool is_open() const { return file_.is_open(); }

  // Appends one cycle's line.  A failed write loses that line only.
  void Add(int task_handle, int cycle, int64_t start_micros, int64_t end_micros);

  // The line Add writes.
  static std::string Line(int task_handle, int cycle, int64_t start_micros, int64_t end_micros);

 private:
  platform::Mutex mutex_;
  platform::AppendFile file_;
};

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_CYCLERECORD_H_
