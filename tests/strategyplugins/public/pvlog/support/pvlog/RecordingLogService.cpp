/*
 * Hands out in-memory log records and keeps a copy of what is written through them. A caller gets
 * the service from GetLogger, takes a record from NewRecord, fills it, passes it to Write and
 * returns it through Release. One mutex guards the messages, counters and switches.
 */
#include "pvlog/RecordingLogService.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

class RecordingRecord : public ILogServiceRecord {
 public:
  void SetText(const char* text, std::size_t length) override {
    text_.assign(text, length);
  }
  void SetContext(const char* value) override { context_ = value; }

  std::string text_;
  std::string context_;
};

}  // namespace

RecordingLogService::RecordingLogService()
    : failures_pending_(0),
      gives_logger_(true),
      gives_records_(true),
      open_records_(0),
      logger_requests_(0) {}

RecordingLogService::~RecordingLogService() = default;

ILogService* RecordingLogService::GetLogger(const char* name) {
  platform::MutexLock lock(&mutex_);
  ++logger_requests_;
  // The null test comes first because strcmp needs a valid string; refused requests have already
  // been counted.
  if (!gives_logger_ || name == nullptr ||
      std::strcmp(name, kLegacyLoggerName) != 0) {
    return nullptr;
  }
  return this;
}

ILogServiceRecord* RecordingLogService::NewRecord() {
  platform::MutexLock lock(&mutex_);
  if (!gives_records_) return nullptr;
  ILogServiceRecord* record = new (std::nothrow) RecordingRecord();
  if (record != nullptr) ++open_records_;
  return record;
}

void RecordingLogService::Write(ILogServiceRecord* record, int level) {
  // The cast is unchecked, so the record must come from NewRecord.
  RecordingRecord* recorded = static_cast<RecordingRecord*>(record);
  platform::MutexLock lock(&mutex_);
  // After FailWrites(2), two calls throw and store nothing, and the third records. A throw leaves
  // the record open, so the caller must still release it.
  if (failures_pending_ > 0) {
    --failures_pending_;
    throw std::runtime_error("log service failure");
  }
  messages_.push_back(
      RecordedLogMessage{level, recorded->text_, recorded->context_});
}

void RecordingLogService::Release(ILogServiceRecord* record) {
  platform::MutexLock lock(&mutex_);
  if (record != nullptr) --open_records_;
  delete record;
}

// Replaces a count still pending instead of adding to it; zero ends the failures.
void RecordingLogService::FailWrites(int count) {
  platform::MutexLock lock(&mutex_);
  failures_pending_ = count;
}

void RecordingLogService::SetGivesLogger(bool gives) {
  platform::MutexLock lock(&mutex_);
  gives_logger_ = gives;
}

void RecordingLogService::SetGivesRecords(bool gives) {
  platform::MutexLock lock(&mutex_);
  gives_records_ = gives;
}

std::vector<RecordedLogMessage> RecordingLogService::messages() const {
  platform::MutexLock lock(&mutex_);
  return messages_;
}

int RecordingLogService::open_records() const {
  platform::MutexLock lock(&mutex_);
  return open_records_;
}

int RecordingLogService::logger_requests() const {
  platform::MutexLock lock(&mutex_);
  return logger_requests_;
}
