/*
 * Swaps the process-wide log factory and logger for the test's own and puts the saved ones back on
 * destruction, so several captures must be nested, the last one made ending first.
 */
#include "LegacyLogCapture.h"

#include <fstream>

LegacyLogCapture::LegacyLogCapture(const std::string& config_path,
                                   int threshold) {
  {
    // The inner block closes the stream, so the threshold is on disk before CPVLog gets the path.
    std::ofstream out(config_path, std::ios::binary | std::ios::trunc);
    out << "<if-config><log><loglevel>" << threshold
        << "</loglevel></log></if-config>";
  }
  previous_factory_ = SetLogServiceFactory(&service_);
  log_.reset(new CPVLog(config_path));
  previous_log_ = SetPVLogForTesting(log_.get());
}

LegacyLogCapture::~LegacyLogCapture() {
  SetPVLogForTesting(previous_log_);
  SetLogServiceFactory(previous_factory_);
}

bool LegacyLogCapture::Contains(const std::string& text) const {
  for (const RecordedLogMessage& message : service_.messages()) {
    if (message.text.find(text) != std::string::npos) return true;
  }
  return false;
}
