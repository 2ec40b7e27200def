#include "EventLogTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "log/Logging.h"
#include "openapi/OpenApiHost.h"

namespace eventlogtest {
namespace {

std::vector<HostEntry>& Entries() {
  static std::vector<HostEntry> entries;
  return entries;
}

std::vector<std::string>& Records() {
  static std::vector<std::string> records;
  return records;
}

int NoDocument(void*, int, const char** document, std::size_t* length) {
  *document = nullptr;
  *length = 0;
  return kPvUnknownTask;
}

int KeepEntry(void*, int handle, char type, const char* title, const char* message) {
  Entries().push_back(HostEntry{handle, type, title, message});
  return 0;
}

void KeepRecord(const char* data, int length) {
  Records().emplace_back(data, static_cast<std::size_t>(length));
}

// Length of the time stamp "YYYY-MM-DD HH:MM:SS ".
const std::size_t kStampLength = 20;

bool Parse(const std::string& record, ParsedRecord* parsed) {
  if (record.size() < kStampLength || record.back() != '\n') return false;
  std::size_t p = kStampLength;
  while (p < record.size() && record[p] == ' ') ++p;
  while (p < record.size() && record[p] >= '0' && record[p] <= '9') ++p;
  if (p >= record.size() || record[p] != ' ') return false;
  ++p;
  const std::size_t level_end = record.find(' ', p);
  if (level_end == std::string::npos) return false;
  parsed->level = record.substr(p, level_end - p);
  std::size_t body_begin = level_end;
  while (body_begin < record.size() && record[body_begin] == ' ') ++body_begin;
  const std::size_t separator = record.rfind(" - ");
  const std::size_t colon = record.rfind(':');
  if (separator == std::string::npos || colon == std::string::npos || colon < separator ||
      separator < body_begin) {
    return false;
  }
  parsed->body = record.substr(body_begin, separator - body_begin);
  parsed->source = record.substr(separator + 3, colon - separator - 3);
  parsed->line = std::atoi(record.c_str() + colon + 1);
  return true;
}

}  // namespace

HostEventLog::HostEventLog() {
  Entries().clear();
  PvHostCallbacks callbacks{};
  callbacks.context = nullptr;
  callbacks.schemaParameter = NoDocument;
  callbacks.writeEventLog = KeepEntry;
  attached_ = PvHostAttach(&callbacks) == 0;
}

HostEventLog::~HostEventLog() {
  if (attached_) PvHostDetach();
  Entries().clear();
}

const std::vector<HostEntry>& HostEventLog::entries() const { return Entries(); }

CapturedLog::CapturedLog(int threshold) : saved_threshold_(GetLogThreshold()) {
  Records().clear();
  SetLogThreshold(threshold);
  SetLogOutput(KeepRecord);
}

CapturedLog::~CapturedLog() {
  ResetLogHooks();
  SetLogThreshold(saved_threshold_);
  Records().clear();
}

std::vector<ParsedRecord> CapturedLog::records() const {
  std::vector<ParsedRecord> parsed;
  for (const std::string& record : Records()) {
    ParsedRecord fields;
    EXPECT_TRUE(Parse(record, &fields)) << "record without the log layout: " << record;
    parsed.push_back(fields);
  }
  return parsed;
}

}  // namespace eventlogtest
