// Log statements of the plug-in: LOG_DEBUG, LOG_WARN and LOG_ERROR.
//
//   LOG_DEBUG << "m_baseParam->iRunStrategy" << param.iRunStrategy;
//   LOG_ERROR << "query failed: " << text;
//
// A statement composes one record on the caller's stack and hands the finished
// record to the process-wide output hook when the statement ends.  A DEBUG
// statement is formed only when the threshold is at most 1; the test is made
// at the call site, before any of its pieces is evaluated.  WARN and ERROR
// statements are always formed.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGGING_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGGING_H_

#include <cstdint>

#include "log/LogStream.h"

enum class LogLevel : int {
  kTrace = 0,
  kDebug = 1,
  kInfo = 2,
  kWarn = 3,
  kError = 4,
  kFatal = 5,
};

// Receives one finished record (not NUL-terminated).
using LogOutputFunc = void (*)(const char* data, int length);
using LogFlushFunc = void (*)();

// The process-wide threshold.  At library load it is 0 (TRACE) when the
// environment variable "strbase_LOG_TRACE" exists, 1 (DEBUG) otherwise.
// Read directly by LOG_DEBUG; written only while the library loads.
extern int g_logThreshold;

int GetLogThreshold();
void SetLogThreshold(int threshold);

// Replace the output and flush hooks (by default: standard output).
void SetLogOutput(LogOutputFunc output);
void SetLogFlush(LogFlushFunc flush);
// Restores the standard-output hooks.
void ResetLogHooks();

// One record while it is being composed.  Not copyable; lives for one
// statement.
class LogRecord {
 public:
  // A WARN, ERROR (or any non-DEBUG) record.
  LogRecord(const char* file, int line, LogLevel level);
  // A DEBUG record carrying the calling function's name, given as the
  // compiler's __PRETTY_FUNCTION__; the record writes its qualified name
  // ("CContinueProcess::UpdateReplyFlag", "OnLoad").
  LogRecord(const char* file, int line, const char* pretty_function);
  ~LogRecord();  // Closes the record and calls the output hook.
  LogRecord(const LogRecord&) = delete;
  LogRecord& operator=(const LogRecord&) = delete;

  LogStream& stream() { return stream_; }

 private:
  void Open();

  int64_t time_;
  LogStream stream_;
  LogLevel level_;
  int line_;
  const char* fullname_;
  const char* basename_;
};

#define LOG_DEBUG_AT(line)                 \
  if (g_logThreshold <= 1)                 \
  LogRecord(__FILE__, (line), __PRETTY_FUNCTION__).stream()
#define LOG_DEBUG LOG_DEBUG_AT(__LINE__)
#define LOG_WARN LogRecord(__FILE__, __LINE__, LogLevel::kWarn).stream()
#define LOG_ERROR LogRecord(__FILE__, __LINE__, LogLevel::kError).stream()

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGGING_H_
