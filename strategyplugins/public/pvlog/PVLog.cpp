/*
 * Turns printf-style messages into records of the attached log service. The free functions fetch a
 * process-wide logger; its write first rereads the configuration if the interval has passed, then
 * obtains the service's logger, tests the level against the threshold, fills a record and gives it
 * back. An exception on that path leads to a report at level 4, and an exception in that report
 * leads to the fallback line, so callers see just a result code. Writes read the threshold and the
 * last-read tick as atomics without locking; the performance settings are read and replaced under
 * the mutex.
 */
#include "pvlog/PVLog.h"

#include <cstdio>
#include <vector>

#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "platform/clock.h"
#include "pvlog/LogService.h"
#include "pvlog/PVLogFallback.h"

namespace {

const char kDebugFailureTag[] = "[pvWriteDebug]发生错误！";
const char kWarnFailureTag[] = "[pvWriteWarn]发生错误！";
const char kErrorFailureTag[] = "[pvWriteError]发生错误！";
const char kPerformanceConfigFailure[] =
    "[CPVLog::GetPerfomConfig]出现严重异常！";
// The peropen text that switches the performance log on.
const char kPerformanceLogOn[] = "1";

// Small messages are formatted on the stack; longer ones get a heap buffer
// of their own.  Each write has its own buffer, so writes on several
// threads never share one.
constexpr std::size_t kStackMessageBytes = 1024;

std::atomic<CPVLog*> g_test_log{nullptr};

// Levels without a tag of their own share one: 1 counts as debug, and 3 and above as error.
const char* FailureTag(int level) {
  if (level < kPVLogLevelWarn) return kDebugFailureTag;
  if (level == kPVLogLevelWarn) return kWarnFailureTag;
  return kErrorFailureTag;
}

// Formats the message into the record's text, cut to
// CPVLog::kMaxMessageBytes - 1 bytes.  A format error gives an empty text.
void SetFormattedText(ILogServiceRecord* record, const char* format,
                      va_list args) {
  if (format == nullptr) format = "";
  char small[kStackMessageBytes];
  va_list copy;
  // The arguments may be walked twice, to measure and to print, and a va_list used by vsnprintf
  // cannot be used again, so each pass takes its own copy.
  va_copy(copy, args);
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) {
    record->SetText("", 0);
    return;
  }
  std::size_t length = static_cast<std::size_t>(needed);
  // vsnprintf returns the full length even when it cut the output. 1023 bytes still fit here with
  // their NUL; 1024 do not, and are formatted again into 1025 bytes on the heap.
  if (length < sizeof small) {
    record->SetText(small, length);
    return;
  }
  if (length > CPVLog::kMaxMessageBytes - 1) {
    length = CPVLog::kMaxMessageBytes - 1;
  }
  std::vector<char> large(length + 1);
  va_copy(copy, args);
  std::vsnprintf(large.data(), large.size(), format, copy);
  va_end(copy);
  record->SetText(large.data(), length);
}

}  // namespace

CPVLog::CPVLog() : CPVLog(ConfigFilePath()) {}

CPVLog::CPVLog(const std::string& config_path)
    : threshold_(kDefaultThreshold),
      config_path_(config_path),
      last_read_tick_(0),
      performance_log_on_(false) {
  // ReadConfig expects the mutex to be held by its caller, here as in RefreshConfigIfDue.
  platform::MutexLock lock(&mutex_);
  ReadConfig();
  last_read_tick_.store(platform::CurrentClock()->TickCount());
}

CPVLog::~CPVLog() = default;

bool CPVLog::performance_log_on() const {
  platform::MutexLock lock(&mutex_);
  return performance_log_on_;
}

std::string CPVLog::performance_log_file() const {
  platform::MutexLock lock(&mutex_);
  return performance_log_file_;
}

std::string CPVLog::test_path() const {
  platform::MutexLock lock(&mutex_);
  return test_path_;
}

void CPVLog::ReadConfig() {
  ConfigDocument document;
  if (document.LoadFile(config_path_) != kResultOk ||
      document.FindElement(kConfigKeyRoot) == nullptr) {
    threshold_.store(kDefaultThreshold);
    performance_log_on_ = false;
    performance_log_file_.clear();
    test_path_.clear();
    return;
  }
  const ConfigElement* level = document.FindElement(kConfigKeyLogLevel);
  threshold_.store(level != nullptr ? ParseConfigInteger(level->value())
                                    : kDefaultThreshold);
  // New values are gathered in locals and swapped in at the end, so an exception leaves the
  // previous performance settings whole. The threshold stored above stays changed.
  try {
    bool on = false;
    std::string file;
    std::string test_path;
    std::string open_text;
    if (document.ReadText(kConfigKeyLogPerfOpen, &open_text) &&
        open_text == kPerformanceLogOn) {
      document.ReadText(kConfigKeyLogPerfFile, &file);
      // The switch counts as on only together with a file name.
      on = !file.empty();
    }
    document.ReadText(kConfigKeyLogTestPath, &test_path);
    performance_log_on_ = on;
    performance_log_file_.swap(file);
    test_path_.swap(test_path);
  } catch (...) {
    std::puts(kPerformanceConfigFailure);
  }
}

void CPVLog::RefreshConfigIfDue() {
  // Example of a wrap: last read at 4294965000, now 8000. The 32-bit difference is 10296, above
  // 9999, so a read is due.
  platform::Clock* clock = platform::CurrentClock();
  // Unsigned differences stay right when the tick count wraps.
  if (clock->TickCount() - last_read_tick_.load() <= kConfigReadIntervalMs) {
    return;
  }
  platform::MutexLock lock(&mutex_);
  uint32_t now = clock->TickCount();
  // Another thread may have read the file while this one waited for the mutex; the second test
  // avoids reading it twice.
  if (now - last_read_tick_.load() <= kConfigReadIntervalMs) return;
  ReadConfig();
  // Stored after the read: if the read throws, the old tick stays and the next write tries again.
  last_read_tick_.store(now);
}

int CPVLog::Emit(int level, const char* format, va_list args) {
  ILogService* logger = LegacyLogService();
  if (logger == nullptr) return kResultFailed;
  // With a threshold of 2, a debug message (0) is dropped here and still returns 0, while 2 and 3
  // go on. A missing logger was answered with -1 before this test, whatever the level.
  if (level < threshold_.load()) return kResultOk;
  ILogServiceRecord* record = logger->NewRecord();
  if (record == nullptr) return kResultFailed;
  try {
    SetFormattedText(record, format, args);
    ILogAuxiliaryService* auxiliary = LegacyLogAuxiliaryService();
    const char* context = auxiliary != nullptr ? auxiliary->Value() : nullptr;
    record->SetContext(context != nullptr ? context : "");
    logger->Write(record, level);
  } catch (...) {
    // The record belongs to the service and must go back on both paths; the exception then travels
    // on to WriteV or ReportFailure.
    logger->Release(record);
    throw;
  }
  logger->Release(record);
  return kResultOk;
}

int CPVLog::EmitFormatted(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    int result = Emit(level, format, args);
    va_end(args);
    return result;
  } catch (...) {
    // va_end has to run in the function that ran va_start, so the exception is held up here for
    // it.
    va_end(args);
    throw;
  }
}

void CPVLog::ReportFailure(int level) {
  // Calls Emit through EmitFormatted, not WriteV, so a failing report cannot start another report.
  try {
    EmitFormatted(kPVLogLevelFailure, "%s", FailureTag(level));
    return;
  } catch (...) {
  }
  WritePVLogFallbackLine();
}

int CPVLog::WriteV(int level, const char* format, va_list args) {
  // Only an exception leads to a report; a missing logger or record comes back from Emit as a
  // plain -1.
  try {
    RefreshConfigIfDue();
    return Emit(level, format, args);
  } catch (...) {
  }
  ReportFailure(level);
  return kResultFailed;
}

int CPVLog::Write(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = WriteV(level, format, args);
  va_end(args);
  return result;
}

CPVLog* GetPVLog() {
  CPVLog* replacement = g_test_log.load();
  if (replacement != nullptr) return replacement;
  // The language makes this initialization thread-safe. If the constructor throws, the pointer
  // stays unset and the next call tries again.
  static CPVLog* const process_log = new CPVLog();
  return process_log;
}

CPVLog* SetPVLogForTesting(CPVLog* log) { return g_test_log.exchange(log); }

namespace {

// Creating the process-wide logger can run out of memory; the free writes
// then leave only the fallback line.
int WriteWithProcessLog(int level, const char* format, va_list args) {
  CPVLog* log = nullptr;
  try {
    log = GetPVLog();
  } catch (...) {
    WritePVLogFallbackLine();
    return kResultFailed;
  }
  return log->WriteV(level, format, args);
}

}  // namespace

int pvWriteDebug(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = WriteWithProcessLog(kPVLogLevelDebug, format, args);
  va_end(args);
  return result;
}

int pvWriteWarn(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = WriteWithProcessLog(kPVLogLevelWarn, format, args);
  va_end(args);
  return result;
}

int pvWriteError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = WriteWithProcessLog(kPVLogLevelError, format, args);
  va_end(args);
  return result;
}
