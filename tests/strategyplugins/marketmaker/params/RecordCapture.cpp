/*
 * Keeps log records in one static list, because the output hook is a plain function without access
 * to an instance; captures must therefore not overlap.
 */
#include "RecordCapture.h"

#include "log/Logging.h"

namespace {

std::vector<std::string>& Captured() {
  static std::vector<std::string> records;
  return records;
}

void Collect(const char* data, int length) { Captured().emplace_back(data, static_cast<size_t>(length)); }

}  // namespace

RecordCapture::RecordCapture(int threshold) : savedThreshold_(GetLogThreshold()) {
  Captured().clear();
  SetLogThreshold(threshold);
  SetLogOutput(Collect);
}

RecordCapture::~RecordCapture() {
  // The hook goes before the list is emptied, so no later record lands in it.
  ResetLogHooks();
  SetLogThreshold(savedThreshold_);
  Captured().clear();
}

const std::vector<std::string>& RecordCapture::records() const { return Captured(); }

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
