#include "CommParamTestSupport.h"

#include <cstdlib>
#include <utility>

#include <gtest/gtest.h>

#include "log/Logging.h"
#include "openapi/OpenApiHost.h"

namespace commparamtest {
namespace {

struct HostState {
  ScriptedDocument document;
  int calls = 0;
  int last_handle = 0;
};

HostState& State() {
  static HostState state;
  return state;
}

std::vector<std::string>& Records() {
  static std::vector<std::string> records;
  return records;
}

int AnswerDocument(void*, int handle, const char** document, std::size_t* length) {
  HostState& state = State();
  ++state.calls;
  state.last_handle = handle;
  *document = state.document.null_text ? nullptr : state.document.text.c_str();
  *length = state.document.null_text ? 0 : state.document.text.size();
  return state.document.result;
}

int IgnoreEntry(void*, int, char, const char*, const char*) { return 0; }

void KeepRecord(const char* data, int length) {
  Records().emplace_back(data, static_cast<std::size_t>(length));
}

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

SchemaParameterHost::SchemaParameterHost(ScriptedDocument document) {
  State() = HostState();
  State().document = std::move(document);
  PvHostCallbacks callbacks{};
  callbacks.schemaParameter = AnswerDocument;
  callbacks.writeEventLog = IgnoreEntry;
  attached_ = PvHostAttach(&callbacks) == 0;
}

SchemaParameterHost::~SchemaParameterHost() {
  if (attached_) PvHostDetach();
}

void SchemaParameterHost::SetDocument(ScriptedDocument document) {
  State().document = std::move(document);
}

int SchemaParameterHost::calls() const { return State().calls; }
int SchemaParameterHost::last_handle() const { return State().last_handle; }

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

const std::vector<std::string>& CapturedLog::raw() const { return Records(); }

}  // namespace commparamtest
