/*
 * Gives the logging tests a controlled environment: a folder of their own, a fixed time zone,
 * captured records and flush calls, and readers for the results. The folder and time zone guards
 * undo their work in their destructors. The flush counter is one static shared by all
 * CapturedRecords objects, and each new object sets it back to 0.
 */
#include "LogTestSupport.h"

#include <iconv.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "log/Logging.h"
#include "platform/process_info.h"

namespace logtest {
namespace {

int& FlushCount() {
  static int count = 0;
  return count;
}

void CaptureFlush() { ++FlushCount(); }

}  // namespace

ScratchDir::ScratchDir() {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  std::string base = root != nullptr ? root : "/tmp";
  const testing::TestInfo* info =
      testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr
                         ? std::string(info->test_suite_name()) + "." +
                               info->name()
                         : std::string("LogTest");
  // Parameterized tests have '/' in their names, which would otherwise make nested folders.
  std::replace(name.begin(), name.end(), '/', '_');
  path_ = base + "/" + name + "." + std::to_string(::getpid());
  // Clears what an earlier process with the same id left behind. A second ScratchDir in the same
  // test gets the same path and so empties the first one's folder.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Join(const std::string& name) const {
  return path_ + "/" + name;
}

std::vector<std::string> ScratchDir::Files() const {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

ScopedTimeZone::ScopedTimeZone(const char* tz) {
  const char* previous = std::getenv("TZ");
  // An unset TZ and an empty one are restored differently. The text is copied because setenv may
  // invalidate the pointer from getenv.
  had_previous_ = previous != nullptr;
  if (had_previous_) previous_ = previous;
  ::setenv("TZ", tz, 1);
  ::tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (had_previous_) {
    ::setenv("TZ", previous_.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

CapturedRecords::CapturedRecords() : capture_(std::nullopt) {
  FlushCount() = 0;
  SetLogFlush(CaptureFlush);
}

std::string CapturedRecords::Single() const {
  const std::vector<std::string> list = records();
  // ASSERT would need a void function, so the empty list is handled separately below.
  EXPECT_EQ(1u, list.size());
  return list.empty() ? std::string() : list.back();
}

int CapturedRecords::flush_count() const { return FlushCount(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

int64_t FileSize(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<int64_t>(size);
}

std::string ThreadIdField() {
  char field[32];
  std::snprintf(field, sizeof(field), "%5d ", platform::CurrentThreadId());
  return field;
}

std::string GbkToUtf8(const std::string& gbk) {
  iconv_t cd = ::iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  // A two-byte GBK character gets 2 * 4 + 16 = 24 bytes. If it becomes 3 bytes of UTF-8, 21 are
  // left over and the resize below keeps 3.
  std::string out(gbk.size() * 4 + 16, '\0');
  char* in_ptr = const_cast<char*>(gbk.data());
  size_t in_left = gbk.size();
  char* out_ptr = &out[0];
  size_t out_left = out.size();
  size_t rc = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  ::iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || in_left != 0) return "<invalid>";
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace logtest
