/*
 * Writes, reads and removes one environment variable through the platform functions and compares
 * the result with getenv. The tests keep an absent variable apart from an empty one, and expect
 * malformed names and values to be refused. SavedVariable guards the variable in each test, since
 * the environment is shared by the whole process.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SavedVariable.h"

namespace {

using platform::ReadEnvironmentVariable;
using platform::RemoveEnvironmentVariable;
using platform::WriteEnvironmentVariable;
using platform_test::SavedVariable;

const char kName[] = "PLATFORM_TEST_VARIABLE";

TEST(PlatformEnvironment, WriteReadRemove) {
  SavedVariable saved(kName);
  ASSERT_TRUE(RemoveEnvironmentVariable(kName));
  std::string value = "untouched";
  EXPECT_FALSE(ReadEnvironmentVariable(kName, &value));
  // A failed read leaves the caller's string as it was, so a default put there beforehand
  // survives.
  EXPECT_EQ("untouched", value);

  ASSERT_TRUE(WriteEnvironmentVariable(kName, "C:\\oracle home"));
  ASSERT_TRUE(ReadEnvironmentVariable(kName, &value));
  EXPECT_EQ("C:\\oracle home", value);
  // The C runtime's view agrees.
  ASSERT_NE(nullptr, std::getenv(kName));
  EXPECT_STREQ("C:\\oracle home", std::getenv(kName));

  ASSERT_TRUE(WriteEnvironmentVariable(kName, "second"));
  ASSERT_TRUE(ReadEnvironmentVariable(kName, &value));
  EXPECT_EQ("second", value);
  // A null output only asks whether the variable exists.
  EXPECT_TRUE(ReadEnvironmentVariable(kName, nullptr));

  ASSERT_TRUE(RemoveEnvironmentVariable(kName));
  EXPECT_FALSE(ReadEnvironmentVariable(kName, &value));
  EXPECT_EQ(nullptr, std::getenv(kName));
  // Removing what is absent is no error.
  EXPECT_TRUE(RemoveEnvironmentVariable(kName));
}

TEST(PlatformEnvironment, EmptyValueExists) {
  SavedVariable saved(kName);
  ASSERT_TRUE(WriteEnvironmentVariable(kName, ""));
  std::string value = "untouched";
  // Success with an empty string is what tells this case from an absent variable, where the read
  // returns false.
  ASSERT_TRUE(ReadEnvironmentVariable(kName, &value));
  EXPECT_EQ("", value);
}

TEST(PlatformEnvironment, RejectsMalformedNamesAndValues) {
  SavedVariable saved(kName);
  // The NUL is added as a string of its own length, because a literal "a\0b" converted to
  // std::string would end at "a" and the case would test nothing.
  const std::string with_nul_name = std::string(kName) + std::string(1, '\0') + "X";
  const std::string with_nul_value = std::string("a") + std::string(1, '\0') + "b";
  struct Case {
    std::string name;
    std::string value;
  } cases[] = {
      {"", "x"},
      {"A=B", "x"},
      {with_nul_name, "x"},
      {kName, with_nul_value},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WriteEnvironmentVariable(c.name, c.value));
  }
  // Nothing was cut short and stored under the name before the NUL.
  EXPECT_EQ(nullptr, std::getenv(kName));
  EXPECT_FALSE(ReadEnvironmentVariable("", nullptr));
  EXPECT_FALSE(ReadEnvironmentVariable("A=B", nullptr));
  EXPECT_FALSE(RemoveEnvironmentVariable(""));
}

}  // namespace
