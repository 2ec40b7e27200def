// The host's event log: what the plug-in writes with PvWriteEventLog and
// the host's own notes.  Each entry is shown on the terminal, converted from
// GBK to the terminal's encoding, and appended to the event-log file as
// the raw bytes received, one line per entry:
//
//   <local time>\t<host handle>\t<task name>\t<type>\t<title>\t<message>
//
// Types: '1' success or progress, '2' warning, '3' failure.  Thread-safe.
//
// Each entry goes to the file in one write; a write that fails or falls
// short (a full disk) is cut back off, so the file holds whole entries
// only.  The first failed entry is told on standard error; lost_entries()
// counts what the file missed.  The file is created readable by its owner
// only (POSIX).
#ifndef STANDINS_HOST_EVENTLOG_EVENTLOG_H_
#define STANDINS_HOST_EVENTLOG_EVENTLOG_H_

#include <functional>
#include <string>

#include "platform/file_write.h"
#include "platform/mutex.h"
#include "tasks/TaskTable.h"

namespace host {

// The task name that marks the host's own entries.
constexpr const char kHostEntryName[] = "vexa-host";

// What standard error is told when the event-log file first cannot take
// an entry, and at the end of a run that lost entries.
constexpr const char kEventLogWriteFailedText[] = "cannot write the event-log file";
constexpr const char kEventLogEntriesLostText[] = "event-log entries could not be written to";

class EventLog {
 public:
  // Receives the bytes of each terminal line (already converted).
  using TerminalOutput = std::function<void(const std::string& line)>;

  // `tasks` (not owned, may be null) names the task of each handle.
  EventLog(std::string terminal_encoding, TerminalOutput terminal,
           const TaskTable* tasks);
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog();

  // Opens `path` for appending.  Returns false and a message naming the
  // file when it cannot be opened.  Without a file, entries go to the
  // terminal only.
  bool OpenFile(const std::string& path, std::string* error);

  // One entry of the plug-in (texts in GBK).
  void Write(int handle, char type, const std::string& title,
             const std::string& message);

  // One entry of the host itself (handle 0, task kHostEntryName).
  void WriteHostNote(char type, const std::string& title, const std::string& text);

  // Entries written so far.
  int count() const;

  // Entries the file could not take, and the path of the file.
  int lost_entries() const;
  std::string file_path() const;

 private:
  void Append(int handle, const std::string& task, char type,
              const std::string& title, const std::string& message);
  // Appends one entry's line to the file.  REQUIRES: mutex_ held.
  void WriteToFile(const std::string& line);

  const std::string terminal_encoding_;
  const TerminalOutput terminal_;
  const TaskTable* const tasks_;
  mutable platform::Mutex mutex_;
  platform::AppendFile file_;
  std::string file_path_;
  int count_ = 0;
  int lost_ = 0;
};

}  // namespace host

#endif  // STANDINS_HOST_EVENTLOG_EVENTLOG_H_
