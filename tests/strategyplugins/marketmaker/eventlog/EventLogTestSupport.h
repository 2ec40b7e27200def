// Test fixtures of the event-log writers: the host's event log as the real
// openapi library delivers it.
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

}  // namespace eventlogtest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_EVENTLOGTESTSUPPORT_H_
