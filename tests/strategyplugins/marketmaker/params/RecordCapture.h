// Collects the log records written while an instance is alive, with the
// DEBUG threshold in force.
#ifndef TESTS_MARKETMAKER_PARAMS_RECORDCAPTURE_H_
#define TESTS_MARKETMAKER_PARAMS_RECORDCAPTURE_H_

#include <string>
#include <vector>

class RecordCapture {
 public:
  explicit RecordCapture(int threshold = 1);
  ~RecordCapture();
  RecordCapture(const RecordCapture&) = delete;
  RecordCapture& operator=(const RecordCapture&) = delete;

  // The records so far, each with its line feed.
  const std::vector<std::string>& records() const;

 private:
  int savedThreshold_;
};

// True when `text` ends with `suffix`.
bool EndsWith(const std::string& text, const std::string& suffix);

#endif  // TESTS_MARKETMAKER_PARAMS_RECORDCAPTURE_H_
