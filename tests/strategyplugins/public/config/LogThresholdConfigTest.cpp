/*
 * Checks how the loglevel in if-config.xml becomes the main log's threshold, and that a failed
 * read leaves the threshold alone. Each test first sets a threshold that the mapping under test
 * does not produce, so an untouched value and a written one can be told apart.
 */
#include "config/LogThresholdConfig.h"

#include <string>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "common/ResultCodes.h"

namespace {

// Restores the main log's threshold after each test.
class ConfigLogThresholdTest : public ::testing::Test {
 protected:
  // The threshold is global to the process, so it is saved before the test body changes it.
  ConfigLogThresholdTest() : saved_(GetLogThreshold()) {}
  ~ConfigLogThresholdTest() override { SetLogThreshold(saved_); }

 private:
  int saved_;
};

std::string WithLogLevel(const std::string& text) {
  return "<if-config><log><loglevel>" + text + "</loglevel></log></if-config>";
}

// 0 and text without a number give debug, 1 and 2 give info, and other numbers give error,
// including -1 and a value too large for an int. Leading blanks and trailing characters are
// tolerated: "2x" counts as 2.
TEST_F(ConfigLogThresholdTest, MapsTheConfiguredLevel) {
  struct Case {
    const char* text;
    LogLevel threshold;
  } cases[] = {
      {"0", LogLevel::kDebug},  {"abc", LogLevel::kDebug},
      {"", LogLevel::kDebug},   {"1", LogLevel::kInfo},
      {"2", LogLevel::kInfo},   {" 2", LogLevel::kInfo},
      {"2x", LogLevel::kInfo},  {"3", LogLevel::kError},
      {"4", LogLevel::kError},  {"-1", LogLevel::kError},
      {"99999999999", LogLevel::kError},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    scratch.WriteFile("if-config.xml", WithLogLevel(c.text));
    // No case expects kTrace, so a reader that reports success without setting anything fails
    // here.
    SetLogThreshold(static_cast<int>(LogLevel::kTrace));
    EXPECT_EQ(kResultOk, ReadLogThresholdFromConfig()) << c.text;
    EXPECT_EQ(static_cast<int>(c.threshold), GetLogThreshold()) << c.text;
  }
}

// Names are case-sensitive and the root must be if-config. Several cases contain a 0, which would
// show up as kDebug if it were accepted.
TEST_F(ConfigLogThresholdTest, LeavesTheThresholdWhenTheSettingCannotBeRead) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
  } cases[] = {
      {"missing file", nullptr},
      {"malformed", "<if-config><log><loglevel>0</log></if-config>"},
      {"no log section", "<if-config><db/></if-config>"},
      {"no loglevel", "<if-config><log><peropen>1</peropen></log></if-config>"},
      {"other root", "<config><log><loglevel>0</loglevel></log></config>"},
      {"wrong case", "<if-config><Log><loglevel>0</loglevel></Log></if-config>"},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    if (c.content != nullptr) scratch.WriteFile("if-config.xml", c.content);
    SetLogThreshold(static_cast<int>(LogLevel::kWarn));
    EXPECT_EQ(kResultFailed, ReadLogThresholdFromConfig()) << c.name;
    EXPECT_EQ(static_cast<int>(LogLevel::kWarn), GetLogThreshold()) << c.name;
  }
}

TEST_F(ConfigLogThresholdTest, ReadsOnlyTheLowerCaseFileName) {
  ScratchDirectory scratch;
  // Holds a valid level, so the name alone is the reason for the failure.
  scratch.WriteFile("if-config.XML", WithLogLevel("0"));
  SetLogThreshold(static_cast<int>(LogLevel::kWarn));
  EXPECT_EQ(kResultFailed, ReadLogThresholdFromConfig());
  scratch.WriteFile("if-config.xml", WithLogLevel("0"));
  EXPECT_EQ(kResultOk, ReadLogThresholdFromConfig());
  EXPECT_EQ(static_cast<int>(LogLevel::kDebug), GetLogThreshold());
}

}  // namespace
