// A log service that keeps every legacy message it is given, with its level
// and second field, for tests and tools that want to see what the legacy
// logger wrote.  It can be told to fail, so the failure handling of the
// legacy logger can be exercised.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_PVLOG_SUPPORT_PVLOG_RECORDINGLOGSERVICE_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_PVLOG_SUPPORT_PVLOG_RECORDINGLOGSERVICE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/mutex.h"
#include "pvlog/LogService.h"

struct RecordedLogMessage {
  int level;
  std::string text;
  std::string context;
};

class RecordingLogService : public ILogServiceFactory, public ILogService {
 public:
  RecordingLogService();
  ~RecordingLogService() override;
  RecordingLogService(const RecordingLogService&) = delete;
  RecordingLogService& operator=(const RecordingLogService&) = delete;

  // ILogServiceFactory: gives itself for "cloud.dlog" (unless told to give
  // none), nullptr for any other name.
  ILogService* GetLogger(const char* name) override;

  // ILogService.  Write throws std::runtime_error while failures are
  // pending (see FailWrites).
  ILogServiceRecord* NewRecord() override;
  void Write(ILogServiceRecord* record, int level) override;
  void Release(ILogServiceRecord* record) override;

  // The next `count` writes throw instead of recording.
  void FailWrites(int count);
  // Whether GetLogger gives a logger and NewRecord gives records.
  void SetGivesLogger(bool gives);
  void SetGivesRecords(bool gives);

  // The messages written so far, oldest first.
  std::vector<RecordedLogMessage> messages() const;
  // Records obtained and not yet released.
  int open_records() const;
  // How often GetLogger was asked.
  int logger_requests() const;

 private:
  mutable platform::Mutex mutex_;
  std::vector<RecordedLogMessage> messages_;
  int failures_pending_;
  bool gives_logger_;
  bool gives_records_;
  int open_records_;
  int logger_requests_;
};

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_PVLOG_SUPPORT_PVLOG_RECORDINGLOGSERVICE_H_
