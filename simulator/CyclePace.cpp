/*
 * Follows a growing cycle record and judges how late cycles start. ReadNew joins the bytes added
 * since its offset to the unfinished line it kept and gives whole lines to AddLine, which updates
 * the totals per handle. Each handle's lines must come in cycle order, since a start is measured
 * against the one before.
 */
#include "CyclePace.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sim {

int CyclePace::ReadNew(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  file.seekg(0, std::ios::end);
  const long long size = static_cast<long long>(file.tellg());
  // The offset never moves back, so a file that was cut short adds nothing until it outgrows it.
  if (size <= offset_) return 0;
  file.seekg(offset_);
  std::string text(static_cast<std::size_t>(size - offset_), '\0');
  file.read(&text[0], static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  offset_ += static_cast<long long>(text.size());
  const int before = cycles();
  partial_ += text;
  std::size_t start = 0;
  for (std::size_t end = partial_.find('\n'); end != std::string::npos;
       end = partial_.find('\n', start)) {
    AddLine(partial_.substr(start, end - start));
    start = end + 1;
  }
  partial_.erase(0, start);
  return cycles() - before;
}

void CyclePace::AddLine(const std::string& line) {
  std::istringstream fields(line);
  int handle = 0, cycle = 0;
  long long start = 0, end = 0;
  std::string rest;
  // A fifth field makes a line invalid, as does an end before its start.
  if (!(fields >> handle >> cycle >> start >> end) || (fields >> rest) || cycle < 1 ||
      end < start) {
    ++skipped_;
    return;
  }
  SchemePace& pace = schemes_[handle];
  // After a gap in the numbers the distance would span several periods, so such a cycle is not
  // judged. Cycle 3 is the first that can be.
  if (pace.cycles > 0 && cycle == pace.last_cycle + 1 && cycle > kStartUpCycles + 1) {
    const int64_t late_by = start - pace.last_start_us - period_us_;
    // With a period of 3000 ms, a start 4,600,000 us after the last is 1,600,000 late, above the
    // 1,500,000 allowed.
    if (late_by > static_cast<int64_t>(static_cast<double>(period_us_) * kLateShareOfPeriod)) {
      ++pace.late;
      latest_late_cycle_ = cycle;
      latest_late_handle_ = handle;
      latest_late_us_ = late_by;
      if (late_by > pace.worst_late_us) {
        pace.worst_late_us = late_by;
        pace.worst_late_cycle = cycle;
      }
    }
  }
  ++pace.cycles;
  pace.last_cycle = std::max(pace.last_cycle, cycle);
  pace.last_start_us = start;
  if (cycle <= kStartUpCycles) {
    pace.start_up_us += end - start;
  } else {
    pace.busy_us += end - start;
    pace.longest_us = std::max<int64_t>(pace.longest_us, end - start);
  }
  last_start_us_ = std::max<int64_t>(last_start_us_, start);
}

int CyclePace::late() const {
  int late = 0;
  for (const auto& entry : schemes_) late += entry.second.late;
  return late;
}

int CyclePace::cycles() const {
  int cycles = 0;
  for (const auto& entry : schemes_) cycles += entry.second.cycles;
  return cycles;
}

}  // namespace sim
