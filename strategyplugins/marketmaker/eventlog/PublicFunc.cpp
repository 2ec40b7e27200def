/*
 * Puts an optional prefix before a message, then writes the same text to the plug-in's own log and
 * to the host's event log, so that entries in both can be matched.
 */
#include "eventlog/PublicFunc.h"

#include "common/ResultCodes.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/openapi.h"
#include "log/Logging.h"

namespace {

// Prefixes of the composed messages; the colons and the separator are
// full-width (two bytes each in code page 936).
const char kSchemePrefix[] = "方案序号：";
const char kSecurityPrefix[] = "证券代码：";
const char kPrefixSeparator[] = "，";

// An empty value drops the whole prefix, so messages without a scheme or security do not start
// with a bare label.
std::string Prefixed(const char* prefix, const std::string& value, const std::string& text) {
  if (value.empty()) return text;
  return prefix + value + kPrefixSeparator + text;
}

}  // namespace

std::string ComposeSchemeMessage(const std::string& text, const std::string& schemaId) {
  return Prefixed(kSchemePrefix, schemaId, text);
}

std::string ComposeSecurityMessage(const std::string& text, const std::string& securityCode) {
  return Prefixed(kSecurityPrefix, securityCode, text);
}

int WriteLogEx(int hostHandle, char eventType, const std::string& title,
               const std::string& text, const std::string& schemaId) {
  const std::string message = ComposeSchemeMessage(text, schemaId);
  // Only the failure type is logged as an error; all other types, warnings included, go to the
  // debug level.
  if (eventType == hostapi::kEventFailure) {
    LOG_ERROR << message;
  } else {
    LOG_DEBUG << message;
  }
  PvWriteEventLog(hostHandle, eventType, title.c_str(), message.c_str());
  // The result does not depend on whether the host took the entry.
  return kResultOk;
}

// Has no event type parameter: its entries are always failures in both logs.
int WriteSecurityLog(int hostHandle, const std::string& title, const std::string& text,
                     const std::string& securityCode) {
  const std::string message = ComposeSecurityMessage(text, securityCode);
  LOG_ERROR << message;
  PvWriteEventLog(hostHandle, hostapi::kEventFailure, title.c_str(), message.c_str());
  return kResultOk;
}
