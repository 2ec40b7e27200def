// The last trace of a legacy write that failed and whose failure report
// failed too: one line appended to a fixed fallback file.
#ifndef STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOGFALLBACK_H_
#define STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOGFALLBACK_H_

#include <cstdint>
#include <string>

// The fallback file: "C:\ZephError.log" on Windows, where the desks look for
// it.  POSIX has no drive C:, and the root directory is not writable for a
// host, so there it is "ZephError.log" in the current directory.
std::string PVLogFallbackFilePath();

// The line written for the local time `seconds` since the epoch:
// "YYYY-MM-DD hh:mm:ss " (20 characters), two blanks, "写日志异常！" and a
// line feed.  A time that cannot be converted is written as zeros.
std::string PVLogFallbackLine(int64_t seconds);

// Appends the line for the current clock's time to the fallback file.  When
// the file cannot be written, prints "[CPVLog::WriteFile]出现严重异常！" on
// the standard output instead.  Returns true when the line was written.
// Never throws.
bool WritePVLogFallbackLine();

#endif  // STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOGFALLBACK_H_
