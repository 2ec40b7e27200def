// Helpers of the logging tests: scratch folders, a fixed time zone, the
// records captured from the output hook, files read back.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_LOG_LOGTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_LOG_LOGTESTSUPPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "LogRecordCapture.h"

namespace logtest {

// A fresh folder under $VEXA_TEST_TMPDIR named after the running test and
// the process id; removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string Join(const std::string& name) const;
  // Full names of the regular files in the folder, sorted.
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};

// Sets TZ (a POSIX TZ text such as "CST-8") for the lifetime of the guard.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_previous_;
  std::string previous_;
};

// The records written for the lifetime of the guard, and the calls of the
// flush hook; the threshold is kept as it was.
class CapturedRecords {
 public:
  CapturedRecords();
  CapturedRecords(const CapturedRecords&) = delete;
  CapturedRecords& operator=(const CapturedRecords&) = delete;

  // The records written so far, one string each, in order.
  std::vector<std::string> records() const { return capture_.records(); }
  // The only record; fails the test when there is not exactly one.
  std::string Single() const;
  int flush_count() const;

 private:
  LogRecordCapture capture_;
};

// The whole content of `path` ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// Size of `path` on disk in bytes, -1 when it does not exist.
int64_t FileSize(const std::string& path);
// The thread id field written for the calling thread ("%5d ").
std::string ThreadIdField();
// `gbk` decoded from code page 936 to UTF-8 with iconv; "<invalid>" when
// the bytes are no valid GBK.
std::string GbkToUtf8(const std::string& gbk);

// Seconds of 2024-01-05 01:30:15 UTC (09:30:15 in "CST-8").
constexpr int64_t kSampleTime = 1704418215;
// Start of the UTC day of kSampleTime.
constexpr int64_t kSampleDayStart = 1704412800;

}  // namespace logtest

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_LOG_LOGTESTSUPPORT_H_
