// The rolling log file: records are appended to
//   <basename>.<YYYYmmdd-HHMMSS>.<pid>.log
// and a new file is started when one grows past 256 KiB or a new day
// (00:00 UTC) begins.  All time comes from platform::CurrentClock().
//
// Thread-safe: append, flush and roll run under the file's lock, because the
// host may run its tasks on different threads.
//
// A write that fails (a full disk) never leaves part of a record in the
// file: what it wrote is cut back off.  The first failure is told on
// standard error, and the count of lost records when the log file is
// destroyed.  The files are created readable by their owner only (POSIX).
// An optional retention (SetRetention) removes old files of the base name.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGFILE_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGFILE_H_

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>

#include "log/LogRetention.h"
#include "platform/file_write.h"
#include "platform/mutex.h"

// The start of the line standard error is given at the first failed write
// of the log files, and of the one that counts the lost records when the
// log file is destroyed.
constexpr char kLogFileAppendFailedText[] = "LogFile::File::append() failed";
constexpr char kLogFileRecordsLostText[] = "LogFile: records lost to failed writes:";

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

  // One open log file: whole records gathered in a 65536-byte buffer and
  // written to the file in one call when the buffer is full or flushed,
  // and the count of bytes written to it.  A write that fails or falls
  // short is cut back off the file, so the file never ends in part of a
  // record.  Created readable by its owner only (POSIX).
  class File {
   public:
    // Opens `file_name`; is_open() tells whether that succeeded, and
    // last_error_text() why not.
    explicit File(const std::string& file_name);
    ~File();  // Flushes and closes the file.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return file_.is_open(); }
    // Takes one record.  A record that does not fit in what is left of the
    // buffer first sends the buffered ones to the file; one larger than
    // the buffer goes to the file at once.  The count grows by `length` in
    // every case.  Returns false when a write failed.  REQUIRES: is_open().
    bool Append(const char* data, int length);
    // Sends the buffered records to the file.  Returns false when the write
    // failed: those records are dropped whole.
    bool Flush();
    // Bytes appended since the file was opened (failed ones included).
    uint32_t written_bytes() const { return written_bytes_; }
    // Records dropped by failed writes, and the reason of the last failure.
    uint64_t lost_records() const { return lost_records_; }
    std::string last_error_text() const { return file_.last_error_text(); }
    // How the last write to the file went (kNone before the first).
    enum class WriteState { kNone, kWritten, kFailed };
    WriteState last_write_state() const { return last_write_state_; }

   private:
    bool WriteOut(const char* data, std::size_t size, uint64_t records);

    platform::AppendFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_bytes_;
    uint64_t buffered_records_;
    uint32_t written_bytes_;
    uint64_t lost_records_;
    WriteState last_write_state_;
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
  // From now on keeps the folder of the log files within `retention`;
  // the files beyond it are removed at once and after every roll.  Off
  // (the default) keeps every file.
  void SetRetention(const LogRetention& retention);

  // Records dropped since the log file was created: by failed writes, or
  // while no file could be opened.
  uint64_t lost_records() const;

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
  // Tells standard error about the first failed write (once: a disk that
  // stays nearly full fails again and again).
  void NoteWriteResult();
  void ApplyRetentionLocked();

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
  bool write_failure_reported_;
  uint64_t lost_before_file_;
  LogRetention retention_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGFILE_H_
