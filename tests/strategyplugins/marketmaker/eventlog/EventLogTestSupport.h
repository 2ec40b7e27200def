// Test fixtures of the event-log writers: the host's event log as the real
// openapi library delivers it, and the plug-in's log records as the output
// hook receives them.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTESTSUPPORT_H_

#include <string>
#include <vector>

namespace eventlogtest {

// One entry as the host received it through PvWriteEventLog.
struct HostEntry {
  int handle = 0;
  char type = 0;
  std::string title;
  std::string message;
};

// Attaches a host to the openapi stand-in for its lifetime; the host keeps
// every event-log entry.  It has no parameter documents.
class HostEventLog {
 public:
  HostEventLog();
  ~HostEventLog();
  HostEventLog(const HostEventLog&) = delete;
  HostEventLog& operator=(const HostEventLog&) = delete;

  bool attached() const { return attached_; }
  const std::vector<HostEntry>& entries() const;

 private:
  bool attached_;
};

// One log record split into its fields.
struct ParsedRecord {
  std::string level;   // "DEBUG", "ERROR", ...
  std::string body;    // between the level and " - "
  std::string source;  // e.g. ".\PublicFunc.cpp"
  int line = 0;
};

// Points the log output at a list of records for its lifetime, with the
// threshold `threshold`; restores the hooks and the threshold afterwards.
class CapturedLog {
 public:
  explicit CapturedLog(int threshold);
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // The records so far, parsed.  A record that does not have the layout
  // "<stamp> <thread> <LEVEL> <body> - <source>:<line>\n" fails the test.
  std::vector<ParsedRecord> records() const;

 private:
  int saved_threshold_;
};

}  // namespace eventlogtest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTESTSUPPORT_H_
