// The rolling log file: records are appended to
//   <basename>.<YYYYmmdd-HHMMSS>.<pid>.log
// and a new file is started when one grows past 256 KiB or a new day
// (00:00 UTC) begins.  All time comes from platform::CurrentClock().
//
// Thread-safe: append, flush and roll run under the file's lock, because the
// host may run its tasks on different threads.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGFILE_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGFILE_H_

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/mutex.h"

class LogFile {
 public:
  // A file grows to this size (bytes) before the next one is started.
  static constexpr uint32_t kRollSize = 262144;
  // Buffered records are flushed at least this often (seconds) while
  // records keep arriving.
  static constexpr int kFlushIntervalSeconds = 3;
  // The time checks (new day, flush interval) run only when the append
  // counter has passed this value.
  static constexpr int kCheckEveryAppends = 1024;
  // Length of a period (one day) in seconds.
  static constexpr int kSecondsPerPeriod = 86400;
  // Size of the buffer each open file uses for full buffering.
  static constexpr int kFileBufferSize = 65536;

  // One open log file: a C stream opened with "a+" that fully buffers
  // through its own 65536-byte buffer, and the count of bytes written to it.
  class File {
   public:
    // Opens `file_name`; is_open() tells whether that succeeded (errno is
    // left from the failed open).
    explicit File(const std::string& file_name);
    ~File();  // Flushes and closes the stream.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return stream_ != nullptr; }
    // Writes all `length` bytes, repeating partial writes.  A failed write
    // prints "LogFile::File::append() failed <reason>" to standard error
    // and drops the rest of the record.  The count grows by `length` in
    // every case.  REQUIRES: is_open().
    void Append(const char* data, int length);
    // Hands the buffered bytes to the system.
    void Flush();
    // Bytes appended since the file was opened (failed ones included).
    uint32_t written_bytes() const { return written_bytes_; }

   private:
    std::FILE* stream_;
    std::unique_ptr<char[]> buffer_;
    uint32_t written_bytes_;
  };

  // True when `basename` may name log files on this target: not empty and
  // free of platform::kForeignPathSeparator ('/' on Windows).
  static bool IsValidBasename(const std::string& basename);

  // The name of the file started at `seconds` (epoch): basename, local
  // time as ".%Y%m%d-%H%M%S", ".<pid>", ".log".
  static std::string MakeFileName(const std::string& basename,
                                  int64_t seconds);

  // Stores `basename` and opens the first file at once.  An invalid
  // basename opens nothing and drops every record.  A file that cannot be
  // opened (missing directory, no rights) is reported once on standard
  // error; records are dropped until a later roll opens one.
  explicit LogFile(const std::string& basename);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends one record and rolls to a new file when the size or the day
  // demands it.
  void Append(const char* data, int length);
  // Flushes the open file.
  void Flush();
  // Starts a new file unless the last roll happened in the same second.
  // Returns true when a new file was opened.
  bool RollFile();

  const std::string& basename() const { return basename_; }
  // Name of the open file ("" when none is open).
  std::string current_file_name() const;
  bool is_open() const;
  // Bytes appended to the open file (0 when none is open).
  uint32_t written_bytes() const;
  // Id of the thread holding the lock, 0 when it is free.
  int lock_owner() const { return lock_owner_.load(); }

 private:
  // Holds the lock and records its owner while in scope.
  class Guard;

  bool RollFileLocked();

  const std::string basename_;
  const bool basename_valid_;
  int append_count_;
  mutable platform::Mutex mutex_;
  mutable std::atomic<int> lock_owner_;
  int64_t start_of_period_;
  int64_t last_roll_;
  int64_t last_flush_;
  std::unique_ptr<File> file_;
  std::string file_name_;
  bool open_failure_reported_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGFILE_H_
