/*
 * Checks how ReadOracleHome judges the ORACLE_HOME environment variable: unset, empty and overlong
 * values count as not configured, others here as found. Each case sets or removes the variable
 * first, so none depends on the one before.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <string>

#include "SavedVariable.h"

namespace {

using platform::OracleHomeLookup;
using platform::ReadOracleHome;
using platform::RemoveEnvironmentVariable;
using platform::WriteEnvironmentVariable;
using platform_test::SavedVariable;

TEST(PlatformEnvironmentPosix, OracleHomeFromTheEnvironment) {
  SavedVariable saved("ORACLE_HOME");
  struct Case {
    const char* label;
    bool set;
    std::string value;
    OracleHomeLookup expected;
  } cases[] = {
      {"unset", false, "", OracleHomeLookup::kNotConfigured},
      {"empty", true, "", OracleHomeLookup::kNotConfigured},
      {"path", true, "/opt/oracle/product/10.2", OracleHomeLookup::kFound},
      {"255 characters", true, std::string(255, 'o'), OracleHomeLookup::kFound},
      {"256 characters", true, std::string(256, 'o'), OracleHomeLookup::kNotConfigured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.set) {
      ASSERT_TRUE(WriteEnvironmentVariable("ORACLE_HOME", c.value));
    } else {
      ASSERT_TRUE(RemoveEnvironmentVariable("ORACLE_HOME"));
    }
    std::string home = "untouched";
    EXPECT_EQ(c.expected, ReadOracleHome(&home));
    // Only a found home is written to the output; otherwise the string keeps its earlier text.
    EXPECT_EQ(c.expected == OracleHomeLookup::kFound ? c.value : "untouched", home);
  }
}

}  // namespace
