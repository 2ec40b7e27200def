#include "config/LogRetentionConfig.h"

#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"

namespace {

// The limit of `key`: 0 (none) when the element is missing or not positive.
int ReadLimit(const ConfigDocument& document, const char* key) {
  std::string text;
  if (!document.ReadText(key, &text)) return 0;
  const int value = ParseConfigInteger(text.c_str());
  return value > 0 ? value : 0;
}

}  // namespace

int ReadLogRetentionFromFile(const std::string& path, LogRetention* retention) {
  *retention = LogRetention();
  ConfigDocument document;
  if (document.LoadFile(path) != kResultOk) return kResultFailed;
  retention->keep_days = ReadLimit(document, kConfigKeyLogKeepDays);
  retention->keep_mib = ReadLimit(document, kConfigKeyLogKeepMib);
  return kResultOk;
}

int ReadLogRetentionFromConfig(LogRetention* retention) {
  return ReadLogRetentionFromFile(ConfigFilePath(), retention);
}
