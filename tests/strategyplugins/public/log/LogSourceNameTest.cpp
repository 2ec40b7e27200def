// Records of a source built like the plug-in's shared files name it
// "..\public\<file>".
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogRecordCapture.h"
#include "log/Logging.h"

namespace {

TEST(LogSourceNameTest, SourceNamedWithBackslashesInFull) {
  std::string record;
  // The LOG_WARN statement stands three lines down, so the offset must change with any line added
  // between them.
  const int line = __LINE__ + 3;
  {
    logtest::LogRecordCapture capture(std::nullopt);
    LOG_WARN << "named";
    const std::vector<std::string> records = capture.records();
    if (!records.empty()) record = records.back();
  }
  // A '/' would cut the source name; backslashes do not, so the whole path is expected.
  const std::string tail = "named - ..\\public\\LogSourceNameTest.cpp:" +
                           std::to_string(line) + "\n";
  ASSERT_GE(record.size(), tail.size());
  EXPECT_EQ(tail, record.substr(record.size() - tail.size()));
}

}  // namespace
