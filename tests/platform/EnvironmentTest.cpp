#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using platform::OracleHomeLookup;
using platform::ReadEnvironmentVariable;
using platform::ReadOracleHome;
using platform::RemoveEnvironmentVariable;
using platform::WriteEnvironmentVariable;

const char kName[] = "PLATFORM_TEST_VARIABLE";

// Puts a variable back as it was when the test began.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    had_value_ = value != nullptr;
    if (had_value_) value_ = value;
  }
  ~SavedVariable() {
    if (had_value_) {
      ::setenv(name_.c_str(), value_.c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  std::string name_;
  std::string value_;
  bool had_value_ = false;
};

TEST(PlatformEnvironment, WriteReadRemove) {
  SavedVariable saved(kName);
  ASSERT_TRUE(RemoveEnvironmentVariable(kName));
  std::string value = "untouched";
  EXPECT_FALSE(ReadEnvironmentVariable(kName, &value));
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
  ASSERT_TRUE(ReadEnvironmentVariable(kName, &value));
  EXPECT_EQ("", value);
}

TEST(PlatformEnvironment, RejectsMalformedNamesAndValues) {
  SavedVariable saved(kName);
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

TEST(PlatformEnvironment, OracleHomeFromTheEnvironment) {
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
    EXPECT_EQ(c.expected == OracleHomeLookup::kFound ? c.value : "untouched", home);
  }
}

}  // namespace
