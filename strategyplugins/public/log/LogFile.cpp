#include "log/LogFile.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "log/LogThreadId.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process_info.h"

namespace {

const char kFileTimeFormat[] = ".%Y%m%d-%H%M%S";
const char kFileSuffix[] = ".log";
const char kAppendFailedFormat[] = "%s %s\n";
const char kOpenFailedFormat[] = "LogFile: cannot open %s: %s\n";
const char kBadBasenameFormat[] = "LogFile: invalid log file name \"%s\"\n";
const char kRecordsLostFormat[] = "%s %llu (%s*)\n";

}  // namespace

// Members are built in declaration order and the destructor body runs before they are destroyed,
// so the owner id is stored after the lock is taken and cleared while it is still held. Code
// already under a Guard must call RollFileLocked, not RollFile, which would take the lock a second
// time.
class LogFile::Guard {
 public:
  explicit Guard(const LogFile* file) : file_(file), lock_(&file->mutex_) {
    file_->lock_owner_.store(LogThreadId());
  }
  ~Guard() { file_->lock_owner_.store(0); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  const LogFile* const file_;
  platform::MutexLock lock_;
};

LogFile::File::File(const std::string& file_name)
    : buffered_bytes_(0),
      buffered_records_(0),
      written_bytes_(0),
      lost_records_(0),
      last_write_state_(WriteState::kNone) {
  if (file_.Open(file_name)) buffer_.reset(new char[kFileBufferSize]);
}

LogFile::File::~File() {
  if (is_open()) Flush();
}

bool LogFile::File::WriteOut(const char* data, std::size_t size, uint64_t records) {
  if (size == 0) return true;
  if (file_.AppendWhole(data, size)) {
    last_write_state_ = WriteState::kWritten;
    return true;
  }
  last_write_state_ = WriteState::kFailed;
  lost_records_ += records;
  return false;
}

bool LogFile::File::Append(const char* data, int length) {
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  written_bytes_ += static_cast<uint32_t>(size);
  bool written = true;
  if (size > kFileBufferSize - buffered_bytes_) written = Flush();
  if (size > kFileBufferSize) return WriteOut(data, size, 1) && written;
  std::memcpy(buffer_.get() + buffered_bytes_, data, size);
  buffered_bytes_ += size;
  ++buffered_records_;
  return written;
}

bool LogFile::File::Flush() {
  bool written = WriteOut(buffer_.get(), buffered_bytes_, buffered_records_);
  buffered_bytes_ = 0;
  buffered_records_ = 0;
  return written;
}

bool LogFile::IsValidBasename(const std::string& basename) {
  return !basename.empty() &&
         basename.find(platform::kForeignPathSeparator) == std::string::npos;
}

std::string LogFile::MakeFileName(const std::string& basename,
                                  int64_t seconds) {
  std::string name = basename;
  std::tm local;
  if (!platform::ToLocalTime(seconds, &local)) {
    // Keeps strftime from reading an uninitialised structure when the conversion fails.
    std::memset(&local, 0, sizeof(local));
  }
  char text[64];
  size_t n = std::strftime(text, sizeof(text), kFileTimeFormat, &local);
  name.append(text, n);
  std::snprintf(text, sizeof(text), ".%d", platform::CurrentProcessId());
  name += text;
  name += kFileSuffix;
  return name;
}

LogFile::LogFile(const std::string& basename)
    : basename_(basename),
      basename_valid_(IsValidBasename(basename)),
      append_count_(0),
      lock_owner_(0),
      start_of_period_(0),
      last_roll_(0),
      last_flush_(0),
      open_failure_reported_(false),
      write_failure_reported_(false),
      lost_before_file_(0) {
  if (!basename_valid_) {
    std::fprintf(stderr, kBadBasenameFormat, basename_.c_str());
    return;
  }
  Guard guard(this);
  RollFileLocked();
}

LogFile::~LogFile() {
  Guard guard(this);
  if (file_ != nullptr) {
    file_->Flush();
    lost_before_file_ += file_->lost_records();
    file_.reset();
  }
  if (lost_before_file_ > 0) {
    std::fprintf(stderr, kRecordsLostFormat, kLogFileRecordsLostText,
                 static_cast<unsigned long long>(lost_before_file_), basename_.c_str());
  }
}

void LogFile::Append(const char* data, int length) {
  Guard guard(this);
  if (file_ == nullptr) {
    // The last open failed: try again, at most once a second.
    RollFileLocked();
    if (file_ == nullptr) {
      ++lost_before_file_;
      return;
    }
  }
  file_->Append(data, length);
  NoteWriteResult();
  if (file_->written_bytes() > kRollSize) {
    RollFileLocked();
    return;
  }
  if (append_count_ <= kCheckEveryAppends) {
    ++append_count_;
    return;
  }
  append_count_ = 0;
  int64_t now = platform::CurrentClock()->NowSeconds();
  int64_t this_period = now - now % kSecondsPerPeriod;
  if (this_period != start_of_period_) {
    RollFileLocked();
  } else if (now - last_flush_ > kFlushIntervalSeconds) {
    last_flush_ = now;
    file_->Flush();
    NoteWriteResult();
  }
}

void LogFile::Flush() {
  Guard guard(this);
  if (file_ == nullptr) return;
  file_->Flush();
  NoteWriteResult();
}

void LogFile::NoteWriteResult() {
  if (write_failure_reported_ || file_->last_write_state() != File::WriteState::kFailed) return;
  write_failure_reported_ = true;
  std::fprintf(stderr, kAppendFailedFormat, kLogFileAppendFailedText,
               file_->last_error_text().c_str());
}

void LogFile::SetRetention(const LogRetention& retention) {
  Guard guard(this);
  retention_ = retention;
  ApplyRetentionLocked();
}

void LogFile::ApplyRetentionLocked() {
  if (!basename_valid_ || !retention_.enabled()) return;
  PruneLogFiles(basename_, file_ != nullptr ? file_name_ : std::string(), retention_,
                platform::CurrentClock()->NowSeconds());
}

uint64_t LogFile::lost_records() const {
  Guard guard(this);
  return lost_before_file_ + (file_ != nullptr ? file_->lost_records() : 0);
}

bool LogFile::RollFile() {
  Guard guard(this);
  return RollFileLocked();
}

bool LogFile::RollFileLocked() {
  if (!basename_valid_) return false;
  int64_t now = platform::CurrentClock()->NowSeconds();
  if (now <= last_roll_) return false;
  last_roll_ = now;
  last_flush_ = now;
  start_of_period_ = now - now % kSecondsPerPeriod;
  std::string name = MakeFileName(basename_, now);
  // The new file is opened before the old one is closed, so that a failed
  // open leaves the records flowing into the old file.
  std::unique_ptr<File> next(new File(name));
  if (!next->is_open()) {
    if (!open_failure_reported_) {
      std::fprintf(stderr, kOpenFailedFormat, name.c_str(),
                   next->last_error_text().c_str());
      open_failure_reported_ = true;
    }
    return false;
  }
  open_failure_reported_ = false;
  if (file_ != nullptr) {
    file_->Flush();
    NoteWriteResult();
    lost_before_file_ += file_->lost_records();
  }
  file_ = std::move(next);
  file_name_ = name;
  ApplyRetentionLocked();
  return true;
}

// Returns a copy made under the lock, since a roll on another thread may replace file_name_.
std::string LogFile::current_file_name() const {
  Guard guard(this);
  return file_ != nullptr ? file_name_ : std::string();
}

bool LogFile::is_open() const {
  Guard guard(this);
  return file_ != nullptr;
}

uint32_t LogFile::written_bytes() const {
  Guard guard(this);
  return file_ != nullptr ? file_->written_bytes() : 0;
}
