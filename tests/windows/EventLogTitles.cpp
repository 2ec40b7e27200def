/*
 * Counts how often each title occurs per host handle in a tab-separated event log, skipping lines
 * that do not parse, and answers lookups on those counts.
 */
#include "EventLogTitles.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace wintest {
namespace {

enum Field { kTime, kHandle, kTask, kType, kTitle, kFieldsBeforeMessage };

}  // namespace

EventTitles ReadEventTitles(const std::string& path) {
  EventTitles titles;
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Cuts at the first five tabs only, so a tab inside the message shifts no field.
    while (fields.size() < kFieldsBeforeMessage) {
      const std::size_t tab = line.find('\t', start);
      if (tab == std::string::npos) break;
      fields.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    if (fields.size() < kFieldsBeforeMessage) continue;
    char* end = nullptr;
    const long handle = std::strtol(fields[kHandle].c_str(), &end, 10);
    // An empty field also leaves `end` at the terminator, so it needs its own test; "12x" stops at
    // 'x' and is skipped.
    if (fields[kHandle].empty() || *end != '\0') continue;
    ++titles[static_cast<int>(handle)][fields[kTitle]];
  }
  return titles;
}

int CountOf(const EventTitles& titles, int handle, const std::string& title) {
  const auto of_handle = titles.find(handle);
  if (of_handle == titles.end()) return 0;
  const auto count = of_handle->second.find(title);
  return count == of_handle->second.end() ? 0 : count->second;
}

}  // namespace wintest
