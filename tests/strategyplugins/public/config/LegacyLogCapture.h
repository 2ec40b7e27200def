// Catches what the legacy logger writes during a test: a recording log
// service is attached and a legacy logger of the test's own, reading the
// given threshold, replaces the process-wide one.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_CONFIG_LEGACYLOGCAPTURE_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_CONFIG_LEGACYLOGCAPTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "pvlog/PVLog.h"
#include "pvlog/RecordingLogService.h"

class LegacyLogCapture {
 public:
  // Writes a configuration with loglevel `threshold` to `config_path` for
  // the test's legacy logger.
  LegacyLogCapture(const std::string& config_path, int threshold);
  ~LegacyLogCapture();
  LegacyLogCapture(const LegacyLogCapture&) = delete;
  LegacyLogCapture& operator=(const LegacyLogCapture&) = delete;

  std::vector<RecordedLogMessage> messages() const { return service_.messages(); }
  // True when some message contains `text`.
  bool Contains(const std::string& text) const;
  RecordingLogService& service() { return service_; }
  CPVLog& log() { return *log_; }

 private:
  RecordingLogService service_;
  ILogServiceFactory* previous_factory_;
  std::unique_ptr<CPVLog> log_;
  CPVLog* previous_log_;
};

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_CONFIG_LEGACYLOGCAPTURE_H_
