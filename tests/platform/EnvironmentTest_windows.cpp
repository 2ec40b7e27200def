#include "platform/environment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "OracleHomeRegistry.h"
#include "SavedVariable.h"

namespace {

using platform::OracleHomeLookup;
using platform::ReadOracleHome;
using platform_test::OracleHomeRegistryValue;
using platform_test::SavedVariable;
using Type = OracleHomeRegistryValue::Type;

const std::string kEnd(1, '\0');  // A string's terminator, stored with it.

struct RegistryCase {
  const char* label;
  bool present;
  Type type;
  std::string bytes;  // Stored as given.
  OracleHomeLookup expected;
  std::string expected_home;  // For kFound.
};

void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.label; }

// Each case stores ORACLE_HOME in the registry (or removes it) and reads it
// back; the machine's own value is put back afterwards.
class PlatformOracleHomeRegistry : public testing::TestWithParam<RegistryCase> {
 protected:
  void SetUp() override {
    if (!registry_.writable()) GTEST_SKIP() << "the registry key needs administrator rights";
    // Another setting of the same name in the environment is not read.
    ASSERT_TRUE(platform::WriteEnvironmentVariable("ORACLE_HOME", "C:\\from-the-environment"));
    ASSERT_TRUE(platform::WriteEnvironmentVariable("PLATFORM_TEST_ROOT", "D:\\oracle"));
  }

  SavedVariable saved_home_{"ORACLE_HOME"};
  SavedVariable saved_root_{"PLATFORM_TEST_ROOT"};
  OracleHomeRegistryValue registry_;
};

TEST_P(PlatformOracleHomeRegistry, ReadsTheValue) {
  const RegistryCase& c = GetParam();
  if (c.present) {
    ASSERT_TRUE(registry_.Write(c.type, c.bytes));
  } else {
    ASSERT_TRUE(registry_.Remove());
  }
  std::string home = "untouched";
  EXPECT_EQ(c.expected, ReadOracleHome(&home));
  EXPECT_EQ(c.expected == OracleHomeLookup::kFound ? c.expected_home : "untouched", home);
  EXPECT_EQ(c.expected, ReadOracleHome(nullptr));
}

const std::string k255(255, 'o');
const std::string k256(256, 'o');

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformOracleHomeRegistry,
    testing::Values(
        RegistryCase{"absent", false, Type::kString, "", OracleHomeLookup::kNotConfigured, ""},
        RegistryCase{"string", true, Type::kString, "C:\\oracle\\product\\10.2" + kEnd,
                     OracleHomeLookup::kFound, "C:\\oracle\\product\\10.2"},
        RegistryCase{"string_without_terminator", true, Type::kString, "C:\\oracle",
                     OracleHomeLookup::kFound, "C:\\oracle"},
        RegistryCase{"expanded", true, Type::kExpandString,
                     "%PLATFORM_TEST_ROOT%\\product\\10.2" + kEnd, OracleHomeLookup::kFound,
                     "D:\\oracle\\product\\10.2"},
        // A plain string is taken as written, references and all.
        RegistryCase{"not_expanded", true, Type::kString, "%PLATFORM_TEST_ROOT%" + kEnd,
                     OracleHomeLookup::kFound, "%PLATFORM_TEST_ROOT%"},
        RegistryCase{"empty", true, Type::kString, kEnd, OracleHomeLookup::kNotConfigured, ""},
        RegistryCase{"no_data", true, Type::kString, "", OracleHomeLookup::kNotConfigured, ""},
        RegistryCase{"empty_expanded", true, Type::kExpandString, kEnd,
                     OracleHomeLookup::kNotConfigured, ""},
        RegistryCase{"number", true, Type::kNumber, std::string("\x01\x00\x00\x00", 4),
                     OracleHomeLookup::kNotConfigured, ""},
        // 256 bytes with the terminator fit; one more never comes back cut short.
        RegistryCase{"255_characters", true, Type::kString, k255 + kEnd,
                     OracleHomeLookup::kFound, k255},
        RegistryCase{"256_characters", true, Type::kString, k256 + kEnd,
                     OracleHomeLookup::kNotConfigured, ""},
        RegistryCase{"256_characters_without_terminator", true, Type::kString, k256,
                     OracleHomeLookup::kNotConfigured, ""}));

}  // namespace
