// Looks through the legacy messages caught during a test.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_MARKETDATALOGCHECK_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_MARKETDATALOGCHECK_H_

#include <string>
#include <vector>

#include "pvlog/RecordingLogService.h"

// How many messages at `level` have exactly the text `text`.
inline int CountMessages(const std::vector<RecordedLogMessage>& messages, int level,
                         const std::string& text) {
  int count = 0;
  for (const RecordedLogMessage& message : messages) {
    if (message.level == level && message.text == text) ++count;
  }
  return count;
}

// How many messages contain `part` anywhere, at any level.
inline int CountContaining(const std::vector<RecordedLogMessage>& messages,
                           const std::string& part) {
  int count = 0;
  for (const RecordedLogMessage& message : messages) {
    if (message.text.find(part) != std::string::npos) ++count;
  }
  return count;
}

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_MARKETDATALOGCHECK_H_
