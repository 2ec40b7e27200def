/*
 * Turns the configured loglevel text into the main log's threshold. The threshold is set last,
 * after loading and lookup have both succeeded, so a failed read cannot disturb it.
 */
#include "config/LogThresholdConfig.h"

#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"

// Values 1 and 2 share a level; a negative value falls through to kError.
LogLevel LogThresholdForConfigValue(int value) {
  if (value == 0) return LogLevel::kDebug;
  if (value == 1 || value == 2) return LogLevel::kInfo;
  return LogLevel::kError;
}

int ReadLogThresholdFromFile(const std::string& path) {
  ConfigDocument document;
  if (document.LoadFile(path) != kResultOk) return kResultFailed;
  std::string text;
  if (!document.ReadText(kConfigKeyLogLevel, &text)) return kResultFailed;
  LogLevel level = LogThresholdForConfigValue(ParseConfigInteger(text.c_str()));
  SetLogThreshold(static_cast<int>(level));
  return kResultOk;
}

int ReadLogThresholdFromConfig() {
  return ReadLogThresholdFromFile(ConfigFilePath());
}
