/*
 * Turns the growing event log into counts. Update reads from its stored offset, cuts the text into
 * lines and passes them to AddLine, which splits each into six fields and sorts it by handle. Host
 * entries feed the host's counts and the sets of started and refused tasks; the others feed the
 * plug-in's totals, by handle and by title. The tally holds state between calls, so one object
 * should follow one file.
 */
#include "EventLogTally.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "eventlog/EventLogMessages.h"

namespace sim {
namespace {

constexpr std::size_t kEntryFields = 6;
constexpr int kHostHandle = 0;
constexpr std::size_t kReadChunk = 65536;

enum Field { kTime, kHandle, kTask, kType, kTitle, kMessage };

// The first five tab-separated fields and the rest of the line.
std::vector<std::string> SplitEntry(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Stops after five tabs, so further tabs stay in the message. A line with fewer gives fewer
  // fields, which AddLine counts as skipped.
  while (fields.size() + 1 < kEntryFields) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) break;
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool ParseHandle(const std::string& text, int* handle) {
  // strtol would read an empty text as 0, which is the host's own handle.
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0') return false;
  *handle = static_cast<int>(value);
  return true;
}

// The host's notes about a task read "task NAME (handle N) started ..." and
// "task NAME (handle N): OnStart returned R; ...".
const char kHandleMarker[] = "(handle ";
const char kStartedMarker[] = ") started";
const char kRefusedMarker[] = "): OnStart returned";

void NoteTaskState(const std::string& message, std::set<int>* started, std::set<int>* refused) {
  const std::size_t marker = message.find(kHandleMarker);
  if (marker == std::string::npos) return;
  const char* number = message.c_str() + marker + sizeof kHandleMarker - 1;
  char* end = nullptr;
  const long handle = std::strtol(number, &end, 10);
  // No digits followed the marker, so the message names no handle.
  if (end == number) return;
  const std::string rest = end;
  // The sizes less 1 leave out the closing null. The text right after the number decides: started,
  // refused, or neither.
  if (rest.compare(0, sizeof kStartedMarker - 1, kStartedMarker) == 0) {
    started->insert(static_cast<int>(handle));
  } else if (rest.compare(0, sizeof kRefusedMarker - 1, kRefusedMarker) == 0) {
    refused->insert(static_cast<int>(handle));
  }
}

}  // namespace

const char kRoutineNoQuoteRequest[] = "no quote request pending";

bool IsRoutineEntry(char type, const std::string& title, const std::string& message) {
  // The quote-request scheme writes a failure entry at every order step that
  // finds no request to answer: the normal state of a quiet market.
  const std::string text = kTextNoQuoteRequests;
  // The size test comes first, since the subtraction after it would wrap around for a message
  // shorter than the text.
  return type == '3' && title == kTitleEntrustInfo && message.size() >= text.size() &&
         message.compare(message.size() - text.size(), text.size(), text) == 0;
}

void TypeCounts::Add(char type, bool routine_entry) {
  switch (type) {
    case '1': ++success; break;
    case '2': ++warning; break;
    case '3':
      ++failure;
      // Counted on top of the failure, not instead of it; alarms() subtracts it again.
      if (routine_entry) ++routine;
      break;
    default: ++other;
  }
}

void EventLogTally::AddLine(const std::string& line) {
  const std::vector<std::string> fields = SplitEntry(line);
  int handle = 0;
  if (fields.size() != kEntryFields || !ParseHandle(fields[kHandle], &handle) ||
      fields[kType].empty()) {
    ++skipped_lines_;
    return;
  }
  // A type the file shows as '#' and its code is no known type.
  const char type = fields[kType].size() == 1 ? fields[kType][0] : '#';
  if (handle == kHostHandle) {
    host_.Add(type);
    NoteTaskState(fields[kMessage], &started_handles_, &refused_handles_);
    return;
  }
  const bool routine = IsRoutineEntry(type, fields[kTitle], fields[kMessage]);
  plugin_.Add(type, routine);
  by_handle_[handle].Add(type, routine);
  ++by_title_[{type, fields[kTitle]}];
}

void EventLogTally::Update(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  if (std::fseek(file, static_cast<long>(offset_), SEEK_SET) != 0) {
    std::fclose(file);
    return;
  }
  char buffer[kReadChunk];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Counts the bytes of an unfinished line too: they wait in partial_ and must not be read
    // twice.
    offset_ += static_cast<long long>(got);
    partial_.append(buffer, got);
    std::size_t start = 0;
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = partial_.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      AddLine(line);
    }
    // Keeps just the text after the last newline, which the next chunk or the next call continues.
    partial_.erase(0, start);
  }
  std::fclose(file);
}

}  // namespace sim
