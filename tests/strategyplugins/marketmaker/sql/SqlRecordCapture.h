// Collects the log records written while an instance is alive, under a
// chosen threshold (DEBUG by default).
#ifndef TESTS_MARKETMAKER_SQL_SQLRECORDCAPTURE_H_
#define TESTS_MARKETMAKER_SQL_SQLRECORDCAPTURE_H_

#include <string>
#include <vector>

class SqlRecordCapture {
 public:
  explicit SqlRecordCapture(int threshold = 1);
  ~SqlRecordCapture();
  SqlRecordCapture(const SqlRecordCapture&) = delete;
  SqlRecordCapture& operator=(const SqlRecordCapture&) = delete;

  // The records so far, each with its line feed.
  const std::vector<std::string>& records() const;

 private:
  int savedThreshold_;
};

#endif  // TESTS_MARKETMAKER_SQL_SQLRECORDCAPTURE_H_
