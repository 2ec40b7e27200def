// The legacy logger used by the database client, the service client and
// the configuration code.  It formats each message printf-style and hands
// it, with its level, to the "cloud.dlog" logger of the attached log
// service (LogService.h); without a service every message is dropped.
//
//   pvWriteError("[CQrySQL::Connect]%s", error_text);
//
// Its threshold is the configuration's loglevel, taken as a raw number (0
// lets everything through, 3 only errors; 3 without a file), and is read
// again by the first write that comes more than 10 seconds of tick count
// after the last read.  No exception leaves a write.
#ifndef STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOG_H_
#define STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOG_H_

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mutex.h"

// Lets the compiler check the arguments of a printf-style function whose
// format is parameter `format_index` and whose arguments start at
// `first_arg`.  GCC's gnu_printf, because mingw-w64's C++ library formats
// with its C99 printf, not the Windows runtime's.
#if defined(__GNUC__) && !defined(__clang__)
#define PVLOG_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(gnu_printf, format_index, first_arg)))
#elif defined(__clang__)
#define PVLOG_PRINTF_FORMAT(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define PVLOG_PRINTF_FORMAT(format_index, first_arg)
#endif

class CPVLog {
 public:
  // Threshold without a readable configuration.
  static constexpr int kDefaultThreshold = 3;
  // The configuration is read again when more than this many milliseconds
  // of tick count have passed since the last read.
  static constexpr uint32_t kConfigReadIntervalMs = 9999;
  // Longest formatted message plus its terminator; longer output is cut.
  static constexpr std::size_t kMaxMessageBytes = 1572864;

  // Reads the configuration file of the current directory.
  CPVLog();
  // Reads the configuration file at `config_path` (tests).
  explicit CPVLog(const std::string& config_path);
  virtual ~CPVLog();
  CPVLog(const CPVLog&) = delete;
  CPVLog& operator=(const CPVLog&) = delete;

  // Writes one message at `level` (kPVLogLevel...).  Returns 0 when the
  // message was handed over or dropped by the threshold, -1 when no logger
  // could be had or the write failed (the failure is then reported at
  // level 4, or in the fallback file).
  int Write(int level, const char* format, ...) PVLOG_PRINTF_FORMAT(3, 4);
  int WriteV(int level, const char* format, va_list args);

  // The current threshold.
  int threshold() const { return threshold_.load(); }
  // The performance-log settings: stored, not used by this system.
  bool performance_log_on() const;
  std::string performance_log_file() const;
  std::string test_path() const;
  const std::string& config_path() const { return config_path_; }

 private:
  // Reads the configuration again when its interval has passed.
  void RefreshConfigIfDue();
  // Reads the threshold and the performance-log keys.
  void ReadConfig();
  // Hands one message to the service.  May throw (the service is outside
  // code; formatting may run out of memory).
  int Emit(int level, const char* format, va_list args);
  int EmitFormatted(int level, const char* format, ...)
      PVLOG_PRINTF_FORMAT(3, 4);
  // Reports a failed write at level 4, or in the fallback file.
  void ReportFailure(int level);

  std::atomic<int> threshold_;
  const std::string config_path_;
  std::atomic<uint32_t> last_read_tick_;
  // Guarded by mutex_.
  bool performance_log_on_;
  std::string test_path_;
  std::string performance_log_file_;
  // Serializes the configuration reads; the writes themselves take no lock.
  mutable platform::Mutex mutex_;
};

// The process-wide legacy logger: created on first use (in the current
// directory of that moment), never destroyed.  A logger installed with
// SetPVLogForTesting takes its place.
CPVLog* GetPVLog();

// Makes GetPVLog return `log` (not owned); nullptr restores the
// process-wide one.  Returns the previous replacement.  Tests only.
CPVLog* SetPVLogForTesting(CPVLog* log);

// Writes a debug (0), warn (2) or error (3) message through GetPVLog().
// Results as CPVLog::Write.
int pvWriteDebug(const char* format, ...) PVLOG_PRINTF_FORMAT(1, 2);
int pvWriteWarn(const char* format, ...) PVLOG_PRINTF_FORMAT(1, 2);
int pvWriteError(const char* format, ...) PVLOG_PRINTF_FORMAT(1, 2);

#endif  // STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOG_H_
