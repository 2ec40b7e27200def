/*
 * Picks the lines that report failed writes out of a host console's text, by searching each line
 * for fixed marker texts. The markers are the constants the logging code declares, so a rewording
 * there carries over here.
 */
#include "WriteFailures.h"

#include <fstream>
#include <sstream>

#include "eventlog/EventLog.h"
#include "log/LogFile.h"

namespace sim {

std::vector<std::string> WriteFailureLines(const std::string& console) {
  static const char* const kMarkers[] = {
      kLogFileAppendFailedText,
      kLogFileRecordsLostText,
      host::kEventLogWriteFailedText,
      host::kEventLogEntriesLostText,
  };
  std::vector<std::string> lines;
  std::size_t more = 0;
  std::istringstream in(console);
  std::string line;
  while (std::getline(in, line)) {
    bool told = false;
    for (const char* marker : kMarkers) told = told || line.find(marker) != std::string::npos;
    if (!told) continue;
    if (lines.size() < kMaxWriteFailureLines) {
      lines.push_back(line);
    } else {
      ++more;
    }
  }
  // This line comes on top of the limit: 13 matches give 10 lines and "... and 3 more such lines".
  if (more > 0) lines.push_back("... and " + std::to_string(more) + " more such lines");
  return lines;
}

std::vector<std::string> WriteFailureLinesOfFile(const std::string& console_file) {
  std::ifstream file(console_file, std::ios::binary);
  std::ostringstream text;
  // An unopened file adds no text, so the result is empty.
  text << file.rdbuf();
  return WriteFailureLines(text.str());
}

}  // namespace sim
