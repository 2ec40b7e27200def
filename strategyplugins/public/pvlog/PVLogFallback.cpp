/*
 * Builds a time-stamped line and appends it to the fallback file, or prints a notice on standard
 * output when that fails. WritePVLogFallbackLine takes the time from the current clock, has the
 * line and the path built, and keeps no state between calls.
 */
#include "pvlog/PVLogFallback.h"

#include <cstdio>
#include <ctime>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/file_write.h"

namespace {

const char kFallbackFileName[] = "ZephError.log";
const char kFallbackMessage[] = "写日志异常！";
const char kFallbackWriteFailure[] = "[CPVLog::WriteFile]出现严重异常！";

}  // namespace

std::string PVLogFallbackFilePath() {
  return platform::SystemDriveFilePath(kFallbackFileName);
}

std::string PVLogFallbackLine(int64_t seconds) {
  std::tm local = {};
  bool converted = platform::ToLocalTime(seconds, &local);
  char stamp[96];
  if (converted) {
    // tm counts years from 1900 and months from 0: 124 and 2 are written as 2024-03.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
  } else {
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", 0, 0,
                  0, 0, 0, 0);
  }
  std::string line(stamp);
  line += "  ";
  line += kFallbackMessage;
  line += '\n';
  return line;
}

bool WritePVLogFallbackLine() {
  bool written = false;
  // Building the strings can throw, so any exception becomes the same false as a failed append.
  try {
    const std::string line =
        PVLogFallbackLine(platform::CurrentClock()->NowSeconds());
    // One whole line or nothing of it.
    platform::AppendFile file;
    written = file.Open(PVLogFallbackFilePath()) && file.AppendWhole(line.data(), line.size());
  } catch (...) {
    written = false;
  }
  if (!written) std::puts(kFallbackWriteFailure);
  return written;
}
