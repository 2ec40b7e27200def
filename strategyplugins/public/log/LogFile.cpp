/*
 * Appends log records to a fully buffered file and replaces that file by size, by UTC day or on
 * request. Public calls that touch the file take a Guard first and then work on the current File,
 * which has no lock of its own. The roll itself sits in RollFileLocked, shared by the constructor,
 * Append and RollFile, and it expects the lock to be held already. A null file_ means no open has
 * succeeded yet, and records are dropped until one does.
 */
#include "log/LogFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "log/LogThreadId.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process_info.h"

namespace {

const char kOpenMode[] = "a+";
const char kFileTimeFormat[] = ".%Y%m%d-%H%M%S";
const char kFileSuffix[] = ".log";
const char kAppendFailedFormat[] = "LogFile::File::append() failed %s\n";
const char kOpenFailedFormat[] = "LogFile: cannot open %s: %s\n";
const char kBadBasenameFormat[] = "LogFile: invalid log file name \"%s\"\n";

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
    : stream_(std::fopen(file_name.c_str(), kOpenMode)), written_bytes_(0) {
  if (stream_ != nullptr) {
    buffer_.reset(new char[kFileBufferSize]);
    // setvbuf has to come before any other operation on the stream. The buffer must outlive the
    // stream, which holds because ~File closes it in its body, before buffer_ is freed.
    std::setvbuf(stream_, buffer_.get(), _IOFBF, kFileBufferSize);
  }
}

LogFile::File::~File() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void LogFile::File::Append(const char* data, int length) {
  size_t total = length > 0 ? static_cast<size_t>(length) : 0;
  size_t done = 0;
  while (done < total) {
    size_t n = std::fwrite(data + done, 1, total - done, stream_);
    // Saved at once, because later library calls may change errno before it is printed.
    int error = errno;
    done += n;
    if (done == total) break;
    if (std::ferror(stream_)) {
      std::fprintf(stderr, kAppendFailedFormat, std::strerror(error));
      // The error flag is sticky; left set, it would make a later short write look like a failure.
      std::clearerr(stream_);
      break;
    }
    // A stream that takes nothing and reports no error would spin here
    // forever; the rest of the record is dropped instead.
    if (n == 0) break;
  }
  // Dropped bytes count too, so a file whose writes fail still reaches the roll size and gets
  // replaced.
  written_bytes_ += static_cast<uint32_t>(total);
}

void LogFile::File::Flush() { std::fflush(stream_); }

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
      open_failure_reported_(false) {
  if (!basename_valid_) {
    std::fprintf(stderr, kBadBasenameFormat, basename_.c_str());
    return;
  }
  Guard guard(this);
  RollFileLocked();
}

LogFile::~LogFile() {
  Guard guard(this);
  file_.reset();
}

void LogFile::Append(const char* data, int length) {
  Guard guard(this);
  if (file_ == nullptr) {
    // The last open failed: try again, at most once a second.
    RollFileLocked();
    if (file_ == nullptr) return;
  }
  file_->Append(data, length);
  // Checked after the write, so a record is not split: a file at 262100 bytes takes a 100-byte
  // record, stands at 262200 and rolls. If the roll is refused or fails, the old file keeps
  // growing and the next append tries again.
  if (file_->written_bytes() > kRollSize) {
    RollFileLocked();
    return;
  }
  // From 0 the counter lets 1025 appends through without reading the clock; the 1026th runs the
  // time checks.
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
  }
}

void LogFile::Flush() {
  Guard guard(this);
  if (file_ != nullptr) file_->Flush();
}

bool LogFile::RollFile() {
  Guard guard(this);
  return RollFileLocked();
}

bool LogFile::RollFileLocked() {
  if (!basename_valid_) return false;
  int64_t now = platform::CurrentClock()->NowSeconds();
  // Also refuses while a clock that was set back has not passed the last roll. last_roll_ moves on
  // before the open is tried, so failed opens are limited as well.
  if (now <= last_roll_) return false;
  last_roll_ = now;
  last_flush_ = now;
  // Rounds down to 00:00 UTC: 100000 - 100000 % 86400 = 86400. File names carry local time, so at
  // UTC+8 the day changes at 08:00 by their stamps.
  start_of_period_ = now - now % kSecondsPerPeriod;
  std::string name = MakeFileName(basename_, now);
  // The new file is opened before the old one is closed, so that a failed
  // open leaves the records flowing into the old file.
  std::unique_ptr<File> next(new File(name));
  if (!next->is_open()) {
    int error = errno;
    if (!open_failure_reported_) {
      std::fprintf(stderr, kOpenFailedFormat, name.c_str(),
                   std::strerror(error));
      open_failure_reported_ = true;
    }
    return false;
  }
  open_failure_reported_ = false;
  // The assignment destroys the previous File, which flushes and closes it.
  file_ = std::move(next);
  file_name_ = name;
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
