/*
 * Gathers log records into one function-local static list, which every capture object shares,
 * clears and reads.
 */
#include "SqlRecordCapture.h"

#include "log/Logging.h"

namespace {

std::vector<std::string>& Captured() {
  static std::vector<std::string> records;
  return records;
}

void Collect(const char* data, int length) {
  // The length is passed explicitly, so a record need not end in a null byte.
  Captured().emplace_back(data, static_cast<size_t>(length));
}

}  // namespace

SqlRecordCapture::SqlRecordCapture(int threshold)
    : savedThreshold_(GetLogThreshold()) {
  Captured().clear();
  SetLogThreshold(threshold);
  SetLogOutput(Collect);
}

SqlRecordCapture::~SqlRecordCapture() {
  ResetLogHooks();
  SetLogThreshold(savedThreshold_);
  Captured().clear();
}

const std::vector<std::string>& SqlRecordCapture::records() const {
  return Captured();
}
