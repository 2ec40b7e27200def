/*
 * Keeps log records in memory by pointing the process-wide output hook at one static function, and
 * splits a record's text back into fields. Live captures form a stack linked through outer_ with
 * g_innermost on top, and the hook appends to the top one only, so outer captures receive nothing
 * meanwhile. Construction pushes and destruction pops, both under the mutex that also covers the
 * record lists.
 */
#include "LogRecordCapture.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/mutex.h"

namespace logtest {
namespace {

// Width of the time stamp "YYYY-MM-DD HH:MM:SS " and of the level name.
constexpr std::size_t kStampLength = 20;
constexpr std::size_t kLevelLength = 6;
const char kSourceSeparator[] = " - ";
constexpr std::size_t kSourceSeparatorLength = sizeof(kSourceSeparator) - 1;

// Guards the innermost capture and every capture's list: the output hook
// is one function for the whole process.
platform::Mutex& CaptureMutex() {
  static platform::Mutex mutex;
  return mutex;
}

LogRecordCapture* g_innermost = nullptr;

}  // namespace

bool ParseLogRecord(const std::string& text, LogRecordFields* fields) {
  if (text.size() < kStampLength || text.back() != '\n') return false;
  // The thread id field: right-aligned digits and a blank.
  std::size_t at = kStampLength;
  while (at < text.size() && text[at] == ' ') ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // All blanks were skipped above, so a record without a thread id has a non-blank here and is
  // rejected as well.
  if (at >= text.size() || text[at] != ' ') return false;
  ++at;
  if (at + kLevelLength > text.size()) return false;
  const std::string level = text.substr(at, kLevelLength);
  at += kLevelLength;
  const std::size_t separator = text.rfind(kSourceSeparator);
  const std::size_t colon = text.rfind(':');
  if (separator == std::string::npos || separator < at || colon == std::string::npos ||
      colon < separator + kSourceSeparatorLength) {
    return false;
  }
  // The fields are written only once every check has passed, so a failed parse leaves them
  // untouched.
  fields->level = level.substr(0, level.find(' '));
  fields->body = text.substr(at, separator - at);
  const std::size_t source = separator + kSourceSeparatorLength;
  fields->source = text.substr(source, colon - source);
  fields->line = std::atoi(text.c_str() + colon + 1);
  return true;
}

LogRecordCapture::LogRecordCapture(std::optional<int> threshold)
    : outer_(nullptr), saved_threshold_(GetLogThreshold()) {
  platform::MutexLock lock(&CaptureMutex());
  outer_ = g_innermost;
  g_innermost = this;
  if (threshold.has_value()) SetLogThreshold(*threshold);
  SetLogOutput(Keep);
}

LogRecordCapture::~LogRecordCapture() {
  platform::MutexLock lock(&CaptureMutex());
  g_innermost = outer_;
  // While an outer capture lives, the hook stays installed and simply feeds that one again.
  if (outer_ == nullptr) ResetLogHooks();
  SetLogThreshold(saved_threshold_);
}

std::vector<std::string> LogRecordCapture::records() const {
  platform::MutexLock lock(&CaptureMutex());
  return records_;
}

std::vector<LogRecordFields> LogRecordCapture::parsed() const {
  std::vector<LogRecordFields> parsed;
  // records() returns a copy, so the mutex is not held while the records are parsed.
  for (const std::string& record : records()) {
    LogRecordFields fields;
    EXPECT_TRUE(ParseLogRecord(record, &fields)) << "record without the log layout: " << record;
    parsed.push_back(fields);
  }
  return parsed;
}

void LogRecordCapture::Clear() {
  platform::MutexLock lock(&CaptureMutex());
  records_.clear();
}

void LogRecordCapture::Keep(const char* data, int length) {
  platform::MutexLock lock(&CaptureMutex());
  // A thread may already be waiting for the mutex in here while the last capture ends; it then
  // finds no capture and its record is dropped.
  if (g_innermost != nullptr) {
    g_innermost->records_.emplace_back(data, static_cast<std::size_t>(length));
  }
}

}  // namespace logtest
