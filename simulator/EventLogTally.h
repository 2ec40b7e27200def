// Counts of the host's event-log file, read as it grows.  Each line is
//   <local time>\t<host handle>\t<task name>\t<type>\t<title>\t<message>
// Types: '1' success or progress, '2' warning, '3' failure; any other type
// is counted as "other".  Entries of the host itself (handle 0) are kept
// apart from the plug-in's.  Some failures by type are routine in fact
// (the quote-request scheme finding no request pending): they are counted
// as failures and, apart, as routine.
#ifndef SIMULATOR_EVENTLOGTALLY_H_
#define SIMULATOR_EVENTLOGTALLY_H_

#include <map>
#include <set>
#include <string>
#include <utility>

namespace sim {

struct TypeCounts {
  int success = 0;  // '1'
  int warning = 0;  // '2'
  int failure = 0;  // '3'
  int other = 0;
  int routine = 0;  // of the failures, those that are routine in fact
  int total() const { return success + warning + failure + other; }
  int alarms() const { return failure - routine; }
  void Add(char type, bool routine_entry = false);
};

// What a routine failure entry means, as the summary names it.
extern const char kRoutineNoQuoteRequest[];

// True when an entry of `type`, `title` and `message` (GBK) is a failure
// by type but routine in fact.
bool IsRoutineEntry(char type, const std::string& title, const std::string& message);

class EventLogTally {
 public:
  // Reads the lines added to `path` since the last call; a line not yet
  // ended is left for the next call.  A missing file counts as empty.
  void Update(const std::string& path);

  // Adds one line (without its newline).  Lines that are not entries are
  // skipped (counted in skipped_lines()).
  void AddLine(const std::string& line);

  const TypeCounts& plugin() const { return plugin_; }
  const TypeCounts& host() const { return host_; }
  // The plug-in's entries by host handle.
  const std::map<int, TypeCounts>& by_handle() const { return by_handle_; }
  // The plug-in's entries by type and title (GBK).
  const std::map<std::pair<char, std::string>, int>& by_title() const { return by_title_; }
  int skipped_lines() const { return skipped_lines_; }
  // Handles of the tasks the host reports as started, and as refused by
  // OnStart (from the host's own notes).
  const std::set<int>& started_handles() const { return started_handles_; }
  const std::set<int>& refused_handles() const { return refused_handles_; }

 private:
  long long offset_ = 0;
  std::string partial_;
  TypeCounts plugin_;
  TypeCounts host_;
  std::map<int, TypeCounts> by_handle_;
  std::map<std::pair<char, std::string>, int> by_title_;
  int skipped_lines_ = 0;
  std::set<int> started_handles_;
  std::set<int> refused_handles_;
};

}  // namespace sim

#endif  // SIMULATOR_EVENTLOGTALLY_H_
