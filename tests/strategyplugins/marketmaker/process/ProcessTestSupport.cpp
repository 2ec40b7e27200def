#include "ProcessTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "log/Logging.h"
#include "openapi/OpenApiHost.h"
#include "platform/mutex.h"

namespace processtest {
namespace {

// Width of the time stamp and of the level name in a record.
constexpr std::size_t kStampLength = 20;
constexpr std::size_t kLevelLength = 6;

struct Kept {
  platform::Mutex mutex;
  std::vector<std::string> records;
  std::vector<HostEntry> entries;
};

Kept& Store() {
  static Kept kept;
  return kept;
}

void KeepRecord(const char* data, int length) {
  platform::MutexLock lock(&Store().mutex);
  Store().records.emplace_back(data, static_cast<std::size_t>(length));
}

int NoDocument(void*, int, const char** document, std::size_t* length) {
  *document = nullptr;
  *length = 0;
  return kPvUnknownTask;
}

int KeepEntry(void*, int handle, char type, const char* title, const char* message) {
  platform::MutexLock lock(&Store().mutex);
  Store().entries.push_back(HostEntry{handle, type, title, message});
  return 0;
}

bool ParseRecord(const std::string& text, Record* record) {
  if (text.size() < kStampLength + 2 || text.back() != '\n') return false;
  std::size_t at = kStampLength;
  while (at < text.size() && text[at] == ' ') ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  if (at >= text.size() || text[at] != ' ') return false;
  ++at;
  if (at + kLevelLength > text.size()) return false;
  std::string level = text.substr(at, kLevelLength);
  record->level = level.substr(0, level.find(' '));
  at += kLevelLength;
  std::size_t dash = text.rfind(" - ");
  std::size_t colon = text.rfind(':');
  if (dash == std::string::npos || dash < at || colon == std::string::npos || colon < dash) {
    return false;
  }
  record->body = text.substr(at, dash - at);
  record->source = text.substr(dash + 3, colon - dash - 3);
  record->line = std::atoi(text.c_str() + colon + 1);
  return true;
}

}  // namespace

CapturedLog::CapturedLog() : saved_threshold_(GetLogThreshold()) {
  Clear();
  SetLogThreshold(static_cast<int>(LogLevel::kDebug));
  SetLogOutput(KeepRecord);
}

CapturedLog::~CapturedLog() {
  ResetLogHooks();
  SetLogThreshold(saved_threshold_);
}

void CapturedLog::Clear() {
  platform::MutexLock lock(&Store().mutex);
  Store().records.clear();
}

std::vector<Record> CapturedLog::records() const {
  std::vector<std::string> texts;
  {
    platform::MutexLock lock(&Store().mutex);
    texts = Store().records;
  }
  std::vector<Record> parsed;
  for (const std::string& text : texts) {
    Record record;
    EXPECT_TRUE(ParseRecord(text, &record)) << text;
    parsed.push_back(record);
  }
  return parsed;
}

std::vector<Record> CapturedLog::Find(const std::string& level, const std::string& text) const {
  std::vector<Record> found;
  for (const Record& record : records()) {
    if (record.level == level && record.body.find(text) != std::string::npos) {
      found.push_back(record);
    }
  }
  return found;
}

HostEventLog::HostEventLog() {
  {
    platform::MutexLock lock(&Store().mutex);
    Store().entries.clear();
  }
  PvHostCallbacks callbacks{};
  callbacks.schemaParameter = NoDocument;
  callbacks.writeEventLog = KeepEntry;
  attached_ = PvHostAttach(&callbacks) == 0;
}

HostEventLog::~HostEventLog() {
  if (attached_) PvHostDetach();
}

std::vector<HostEntry> HostEventLog::entries() const {
  platform::MutexLock lock(&Store().mutex);
  return Store().entries;
}

BaseParam MakeBaseParam(int runStrategy, const std::string& market, int entrustInterval,
                        int revokeInterval) {
  BaseParam param;
  param.iRunStrategy = runStrategy;
  param.iEntrustInterval = entrustInterval;
  param.iRevokeInterval = revokeInterval;
  param.szMarketNo = market;
  param.szSchemaId = "101";
  return param;
}

}  // namespace processtest
