/*
 * Composes a log record in a LogRecord on the stack: the constructor writes time stamp, thread id
 * and level (for a DEBUG record also the function name), the caller streams its pieces, and the
 * destructor adds the source position and passes the bytes to the current output hook. The hooks
 * and the threshold are plain process-wide variables without a lock, so they must not be changed
 * while records are written.
 */
#include "log/Logging.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "log/LogFunctionName.h"
#include "log/LogThreadId.h"
#include "platform/clock.h"
#include "platform/environment.h"

namespace {

const char kTraceEnvironmentVariable[] = "strbase_LOG_TRACE";
const int kTraceThreshold = static_cast<int>(LogLevel::kTrace);
const int kDebugThreshold = static_cast<int>(LogLevel::kDebug);

const char kTimeStampFormat[] = "%04d-%02d-%02d %02d:%02d:%02d ";
// Width of the time stamp ("2017-06-30 09:30:15 ").
const int kTimeStampLength = 20;
// Columns of the thread id; a longer id is written in full.
const int kThreadIdColumns = 5;
// Thread id field and level name: 6 characters each.
const int kHeaderFieldLength = 6;
const char kSourceSeparator[] = " - ";
const int kSourceSeparatorLength = sizeof(kSourceSeparator) - 1;

const char* const kLevelNames[] = {
    "TRACE ", "DEBUG ", "INFO  ", "WARN  ", "ERROR ", "FATAL ",
};
// Six blanks, because Open appends exactly kHeaderFieldLength bytes of whatever LogLevelName
// returns.
const char kUnknownLevelName[] = "      ";

void WriteToStandardOutput(const char* data, int length) {
  if (length > 0) std::fwrite(data, 1, static_cast<size_t>(length), stdout);
}

void FlushStandardOutput() { std::fflush(stdout); }

// Constant-initialized, so a record written during another file's static initialization already
// finds a hook to call.
LogOutputFunc g_output = WriteToStandardOutput;
LogFlushFunc g_flush = FlushStandardOutput;

// Cuts after the last '/': "public/log/Logging.cpp" gives "Logging.cpp". The result points into
// `full_name`; a null name gives an empty text, which Close can stream.
const char* BaseSourceName(const char* full_name) {
  if (full_name == nullptr) return "";
  const char* slash = std::strrchr(full_name, '/');
  return slash != nullptr ? slash + 1 : full_name;
}

// The time stamp of the last second this thread wrote a record in: records
// of one second share it, so local time is worked out once a second.  (A
// change of the process's time zone shows once another second is written.)
struct TimeStampCache {
  int64_t second;
  int length;  // 0: nothing cached yet
  char text[kTimeStampLength + 12];
};
thread_local TimeStampCache t_timeStamp;

// Returns the text "%04d-%02d-%02d %02d:%02d:%02d " of `seconds` in local
// time (zeros when it cannot be converted) and stores its length.
const char* FormatTimeStamp(int64_t seconds, int* length) {
  TimeStampCache& cache = t_timeStamp;
  // The length test is needed: a zeroed cache has second 0 and would otherwise pass for a
  // formatted stamp of that second.
  if (cache.length == 0 || cache.second != seconds) {
    std::tm local;
    if (!platform::ToLocalTime(seconds, &local)) {
      // Year -1900 and month -1 cancel the offsets added below, giving "0000-00-00 00:00:00 ".
      std::memset(&local, 0, sizeof(local));
      local.tm_year = -1900;
      local.tm_mon = -1;
    }
    int n = std::snprintf(cache.text, sizeof(cache.text), kTimeStampFormat,
                          local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
    // A failed or cut result is stored as length 0, so no partial stamp is written and the next
    // record tries again.
    cache.length = n > 0 && n < static_cast<int>(sizeof(cache.text)) ? n : 0;
    cache.second = seconds;
  }
  *length = cache.length;
  return cache.text;
}

}  // namespace

void AppendLogThreadId(LogStream& stream, int thread_id) {
  char digits[24];
  int count = FormatDecimal(static_cast<long long>(thread_id), digits);
  char field[32];
  // Id 123 has count 3 and pad 2, giving "  123 " (6 bytes); 1234567 has pad 0 and gives 8 bytes.
  int pad = count < kThreadIdColumns ? kThreadIdColumns - count : 0;
  std::memset(field, ' ', static_cast<size_t>(pad));
  std::memcpy(field + pad, digits, static_cast<size_t>(count));
  field[pad + count] = ' ';
  stream.Append(field, pad + count + 1);
}

int InitialLogThreshold() {
  std::string value;
  return platform::ReadEnvironmentVariable(kTraceEnvironmentVariable, &value)
             ? kTraceThreshold
             : kDebugThreshold;
}

// Zero until this initializer runs, which lets DEBUG records through in the meantime.
int g_logThreshold = InitialLogThreshold();

int GetLogThreshold() { return g_logThreshold; }

void SetLogThreshold(int threshold) { g_logThreshold = threshold; }

void SetLogOutput(LogOutputFunc output) {
  g_output = output != nullptr ? output : WriteToStandardOutput;
}

void SetLogFlush(LogFlushFunc flush) {
  g_flush = flush != nullptr ? flush : FlushStandardOutput;
}

void ResetLogHooks() {
  g_output = WriteToStandardOutput;
  g_flush = FlushStandardOutput;
}

void FlushLog() { g_flush(); }

const char* LogLevelName(LogLevel level) {
  int index = static_cast<int>(level);
  if (index < 0 || index >= static_cast<int>(sizeof(kLevelNames) /
                                             sizeof(kLevelNames[0]))) {
    return kUnknownLevelName;
  }
  return kLevelNames[index];
}

LogRecord::LogRecord(const char* file, int line, LogLevel level)
    : time_(0),
      level_(level),
      line_(line),
      fullname_(file),
      basename_(BaseSourceName(file)) {
  // Runs once the members are set, since it reads level_ and writes to stream_.
  Open();
}

LogRecord::LogRecord(const char* file, int line, const char* pretty_function)
    : time_(0),
      level_(LogLevel::kDebug),
      line_(line),
      fullname_(file),
      basename_(BaseSourceName(file)) {
  Open();
  int length = 0;
  const char* name = FindQualifiedFunctionName(pretty_function, &length);
  stream_.Append(name, length);
  stream_ << ' ';
}

LogRecord::~LogRecord() {
  Close();
  g_output(stream_.data(), stream_.length());
}

void LogRecord::Open() {
  time_ = platform::CurrentClock()->NowSeconds();
  int length = 0;
  const char* stamp = FormatTimeStamp(time_, &length);
  stream_.Append(stamp, length);
  static_assert(kTimeStampLength < LogStream::kBufferSize, "stamp fits");
  if (stream_.available() > kHeaderFieldLength) {
    AppendLogThreadId(stream_, LogThreadId());
  }
  if (stream_.available() > kHeaderFieldLength) {
    stream_.Append(LogLevelName(level_), kHeaderFieldLength);
  }
}

void LogRecord::Close() {
  // Each closing piece is dropped on its own when space is short. With 20 bytes left and the name
  // "a.cpp", the separator, the name and ':' leave 11; the line number needs 32 and is skipped,
  // while the line feed still goes in.
  if (stream_.available() > kSourceSeparatorLength) {
    stream_.Append(kSourceSeparator, kSourceSeparatorLength);
  }
  stream_ << basename_ << ':' << line_ << '\n';
}
