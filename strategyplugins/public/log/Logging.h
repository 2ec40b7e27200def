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

// Replace the output and flush hooks (by default: standard output).  A
// null hook restores the standard-output one.  REQUIRES: no record is being
// written meanwhile (the hooks are set while the library loads).
void SetLogOutput(LogOutputFunc output);
void SetLogFlush(LogFlushFunc flush);
// Restores the standard-output hooks.
void ResetLogHooks();
// Calls the current flush hook.
void FlushLog();

// The 6-character name of `level` as written in a record ("DEBUG ",
// "INFO  "); "      " for a number outside the levels.
const char* LogLevelName(LogLevel level);

// Appends the thread id field of a record: `thread_id` right-aligned in
// five columns and a blank ("%5d "); an id of six or more digits is
// written in full, so the field grows.
void AppendLogThreadId(LogStream& stream, int thread_id);

// The threshold the library starts with: 0 when the environment variable
// "strbase_LOG_TRACE" exists (any value), 1 otherwise.
int InitialLogThreshold();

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
  // Writes the record's opening: time stamp, thread id, level name.
  void Open();
  // Writes the closing (" - ", source name, ':', line, line feed).
  void Close();

  int64_t time_;
  LogStream stream_;
  LogLevel level_;
  int line_;
  const char* fullname_;
  const char* basename_;
};

// The empty branch keeps a caller's own "else" from binding to the
// threshold test: "if (ok) LOG_DEBUG << x; else Undo();" stays as written.
#define LOG_DEBUG_AT(line)                 \
  if (g_logThreshold > 1) {                \
  } else                                   \
    LogRecord(__FILE__, (line), __PRETTY_FUNCTION__).stream()
#define LOG_DEBUG LOG_DEBUG_AT(__LINE__)
// A DEBUG record of a body shared by several functions, named for the one
// that runs it: `pretty_function` is that function's __PRETTY_FUNCTION__.
#define LOG_DEBUG_FOR(pretty_function)     \
  if (g_logThreshold > 1) {                \
  } else                                   \
    LogRecord(__FILE__, __LINE__, (pretty_function)).stream()
#define LOG_WARN LogRecord(__FILE__, __LINE__, LogLevel::kWarn).stream()
#define LOG_ERROR LogRecord(__FILE__, __LINE__, LogLevel::kError).stream()

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGGING_H_
