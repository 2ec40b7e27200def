// Records of a source built like the plug-in's shared files name it
// "..\public\<file>".
#include <string>

#include <gtest/gtest.h>

#include "log/Logging.h"

namespace {

std::string g_record;
void Capture(const char* data, int length) {
  g_record.assign(data, static_cast<size_t>(length));
}

TEST(LogSourceNameTest, SourceNamedWithBackslashesInFull) {
  SetLogOutput(Capture);
  const int line = __LINE__ + 1;
  LOG_WARN << "named";
  ResetLogHooks();
  const std::string tail = "named - ..\\public\\LogSourceNameTest.cpp:" +
                           std::to_string(line) + "\n";
  ASSERT_GE(g_record.size(), tail.size());
  EXPECT_EQ(tail, g_record.substr(g_record.size() - tail.size()));
}

}  // namespace
