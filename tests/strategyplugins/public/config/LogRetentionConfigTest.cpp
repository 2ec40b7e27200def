/*
 * Checks the limits taken from the log section of if-config.xml. The reader is given no path, so
 * each ScratchDirectory must exist before the call to make its folder the current one.
 */
#include "config/LogRetentionConfig.h"

#include <string>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "common/ResultCodes.h"

namespace {

// Numbers are read leniently: " 7d" gives 7, "abc" gives 0, -5 is raised to 0, and 99999999999
// stops at 2147483647. Either limit above 0 enables retention.
TEST(ConfigLogRetention, ReadsDaysAndMibOffUnlessGiven) {
  struct Case {
    const char* log;  // the content of <log>
    int days;
    int mib;
  } cases[] = {
      {"<loglevel>0</loglevel>", 0, 0},
      {"<keepdays>30</keepdays>", 30, 0},
      {"<keepmib>512</keepmib>", 0, 512},
      {"<keepdays> 7d</keepdays><keepmib>64</keepmib>", 7, 64},
      {"<keepdays>0</keepdays><keepmib>-5</keepmib>", 0, 0},
      {"<keepdays>abc</keepdays>", 0, 0},
      {"<keepdays>99999999999</keepdays>", 2147483647, 0},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    scratch.WriteFile("if-config.xml", std::string("<if-config><log>") + c.log + "</log></if-config>");
    LogRetention retention;
    EXPECT_EQ(kResultOk, ReadLogRetentionFromConfig(&retention)) << c.log;
    EXPECT_EQ(c.days, retention.keep_days) << c.log;
    EXPECT_EQ(c.mib, retention.keep_mib) << c.log;
    EXPECT_EQ(c.days > 0 || c.mib > 0, retention.enabled()) << c.log;
  }
}

TEST(ConfigLogRetention, AFileThatCannotBeReadSetsNoLimit) {
  ScratchDirectory scratch;
  LogRetention retention;
  // Set beforehand to show that a failed read clears old limits.
  retention.keep_days = 3;
  EXPECT_EQ(kResultFailed, ReadLogRetentionFromConfig(&retention));
  EXPECT_FALSE(retention.enabled());
  // The root is never closed, so the complete keepdays is ignored.
  scratch.WriteFile("if-config.xml", "<if-config><log><keepdays>3</keepdays></log>");
  EXPECT_EQ(kResultFailed, ReadLogRetentionFromConfig(&retention));
  EXPECT_FALSE(retention.enabled());
}

}  // namespace
