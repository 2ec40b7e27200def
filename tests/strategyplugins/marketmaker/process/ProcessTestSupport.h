// Fixtures of the process tests: the log records as the output hook
// receives them, the host's event log as the real openapi library delivers
// it, and base parameters for a scheme.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSTESTSUPPORT_H_

#include <string>
#include <vector>

#include "LogRecordCapture.h"
#include "params/BaseParam.h"

namespace processtest {

// One log record split into its fields (a DEBUG body starts with the
// function name and a blank; sources read ".\ContinueProcess.cpp").
using Record = logtest::LogRecordFields;

// The log records written for its lifetime, with the DEBUG threshold.
class CapturedLog {
 public:
  CapturedLog() = default;
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // The records so far; a record without the expected layout fails the test.
  std::vector<Record> records() const { return capture_.parsed(); }
  // The records of `level` whose body contains `text`.
  std::vector<Record> Find(const std::string& level, const std::string& text) const;
  void Clear() { capture_.Clear(); }

 private:
  logtest::LogRecordCapture capture_;
};

// One entry as the host received it.
struct HostEntry {
  int handle = 0;
  char type = 0;
  std::string title;
  std::string message;
};

// A host attached to the openapi stand-in for its lifetime, keeping every
// event-log entry.
class HostEventLog {
 public:
  HostEventLog();
  ~HostEventLog();
  HostEventLog(const HostEventLog&) = delete;
  HostEventLog& operator=(const HostEventLog&) = delete;

  bool attached() const { return attached_; }
  std::vector<HostEntry> entries() const;

 private:
  bool attached_;
};

// Base parameters of a scheme with the given run strategy, market and
// intervals (scheme id "101").
BaseParam MakeBaseParam(int runStrategy, const std::string& market, int entrustInterval,
                        int revokeInterval);

}  // namespace processtest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_PROCESSTESTSUPPORT_H_
