// The plug-in's log records as the output hook hands them over, kept in
// memory for a test, and a record split into its fields.
//
//   logtest::LogRecordCapture capture;            // threshold DEBUG
//   RunTheCode();
//   ASSERT_EQ(1u, capture.records().size());
//   EXPECT_EQ("ERROR", capture.parsed()[0].level);
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_LOG_SUPPORT_LOGRECORDCAPTURE_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_LOG_SUPPORT_LOGRECORDCAPTURE_H_

#include <optional>
#include <string>
#include <vector>

#include "log/Logging.h"

namespace logtest {

// One record split into its fields.  A record reads
// "<stamp> <thread> <LEVEL> <body> - <source>:<line>\n".
struct LogRecordFields {
  std::string level;   // "DEBUG", "ERROR", ... (the level name without blanks)
  std::string body;    // between the level name and " - "; a DEBUG body
                       // starts with the function name and a blank
  std::string source;  // e.g. ".\ContinueProcess.cpp"
  int line = 0;
};

// Splits `text`; false when it does not have the layout of a record.
bool ParseLogRecord(const std::string& text, LogRecordFields* fields);

// Points the output hook at an in-memory list of records for the lifetime
// of the capture, and sets the threshold `threshold` (none: keeps the one
// in force).  Afterwards the threshold is the one found at construction
// again, and the hooks are the standard-output ones; a capture made while
// another one is alive hands the records back to that one when it ends.
// Records may arrive from any thread.  REQUIRES: captures end in the
// reverse order of their making.
class LogRecordCapture {
 public:
  explicit LogRecordCapture(
      std::optional<int> threshold = static_cast<int>(LogLevel::kDebug));
  ~LogRecordCapture();
  LogRecordCapture(const LogRecordCapture&) = delete;
  LogRecordCapture& operator=(const LogRecordCapture&) = delete;

  // The records so far, in order, each with its line feed.
  std::vector<std::string> records() const;
  // The records so far, split; a record without the layout of a record
  // fails the test (and is returned with empty fields).
  std::vector<LogRecordFields> parsed() const;
  // Forgets the records so far.
  void Clear();

 private:
  static void Keep(const char* data, int length);

  LogRecordCapture* outer_;  // the capture this one interrupts, if any
  const int saved_threshold_;
  std::vector<std::string> records_;
};

}  // namespace logtest

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_LOG_SUPPORT_LOGRECORDCAPTURE_H_
