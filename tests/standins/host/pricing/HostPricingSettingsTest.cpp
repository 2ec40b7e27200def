// The pricing settings file pricing.ini.
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "pricing/PricingSettings.h"

namespace {

// Values are compared exactly, so the parser must turn a decimal text into the same double the
// compiler makes of the literal, for 2e-1 as well as for 0.2. The text also shows what the format
// allows: a comment before the section, a negative yield, and a volatility for a single underlying
// beside the general one.
TEST(HostPricingSettingsTest, ReadsEverySetting) {
  host::PricingSettings settings;
  std::string error;
  ASSERT_TRUE(host::ParsePricingSettings(
      u8"# the desk's model\n"
      u8"[pricing]\n"
      u8"database = /data/trading.db\n"
      u8"rate = 0.025\n"
      u8"dividend_yield = -0.01\n"
      u8"volatility = 0.3\n"
      u8"volatility.510050 = 0.22\n"
      u8"volatility.沪深300 = 2e-1\n",
      "/etc/desk/pricing.ini", &settings, &error))
      << error;
  // An absolute path is kept as written, although the settings file itself lies in /etc/desk.
  EXPECT_EQ("/data/trading.db", settings.database);
  EXPECT_EQ(0.025, settings.rate);
  EXPECT_EQ(-0.01, settings.dividend_yield);
  EXPECT_EQ(0.3, settings.volatility);
  EXPECT_EQ(0.22, settings.VolatilityOf("510050"));
  // Codes are kept as the database holds them: GBK.
  EXPECT_EQ(0.2, settings.VolatilityOf("沪深300"));
  // 510300 has no entry of its own, so the lookup falls back to the file's general volatility and
  // not to the built-in default.
  EXPECT_EQ(0.3, settings.VolatilityOf("510300"));
}

// The parser gets the file's text and its path separately, so nothing has to exist under
// /srv/desk. The path serves to resolve a relative database, here /srv/desk joined with
// db/trading.db.
TEST(HostPricingSettingsTest, DefaultsAndARelativeDatabaseBesideTheFile) {
  host::PricingSettings settings;
  std::string error;
  ASSERT_TRUE(host::ParsePricingSettings("[pricing]\ndatabase = db/trading.db\n",
                                         "/srv/desk/pricing.ini", &settings, &error))
      << error;
  EXPECT_EQ("/srv/desk/db/trading.db", settings.database);
  // The constant shows that the default is applied, and the literal on the next line pins its
  // value. Changing kDefaultRiskFreeRate therefore breaks this test on purpose.
  EXPECT_EQ(host::kDefaultRiskFreeRate, settings.rate);
  EXPECT_EQ(0.03, settings.rate);
  EXPECT_EQ(0.0, settings.dividend_yield);
  EXPECT_EQ(host::kDefaultVolatility, settings.VolatilityOf("510050"));
}

// The settings file of a Windows desk serves on Linux too.
TEST(HostPricingSettingsTest, ReadsADatabasePathWrittenWithBackslashes) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // Backslashes must become slashes before the path is judged absolute or relative:
  // \data\trading.db turns into /data/trading.db and is not joined to /srv/desk. The second case
  // mixes both separators and shows that a leading .. is joined as it stands, not folded into
  // /srv/shared.
  for (const Case& c : {Case{"db\\day1\\trading.db", "/srv/desk/db/day1/trading.db"},
                        Case{"..\\shared/trading.db", "/srv/desk/../shared/trading.db"},
                        Case{"\\data\\trading.db", "/data/trading.db"}}) {
    host::PricingSettings settings;
    std::string error;
    ASSERT_TRUE(host::ParsePricingSettings(std::string("[pricing]\ndatabase = ") + c.value +
                                               "\n",
                                           "/srv/desk/pricing.ini", &settings, &error))
        << c.value << ": " << error;
    EXPECT_EQ(c.expected, settings.database) << c.value;
  }
}

// The settings struct is input as well as output: keys absent from the file leave its fields
// alone. A database set beforehand also meets the demand for one, so this text parses although it
// has no database key, while the NoDatabase case below starts from an empty field and is refused.
TEST(HostPricingSettingsTest, ReadsOverTheDefaultsItIsGiven) {
  host::PricingSettings settings;
  settings.database = "/desk/trading.db";  // given by the host
  settings.rate = 0.015;
  std::string error;
  ASSERT_TRUE(host::ParsePricingSettings("[pricing]\nvolatility = 0.3\n", "/srv/pricing.ini",
                                         &settings, &error))
      << error;
  EXPECT_EQ("/desk/trading.db", settings.database);
  EXPECT_EQ(0.015, settings.rate);
  EXPECT_EQ(0.3, settings.volatility);
  // The file's own database replaces the given one.
  ASSERT_TRUE(host::ParsePricingSettings("[pricing]\ndatabase = mine.db\n", "/srv/pricing.ini",
                                         &settings, &error));
  // The new relative path is resolved against the folder of the settings file, /srv, and not
  // against /desk, where the earlier database lay.
  EXPECT_EQ("/srv/mine.db", settings.database);
}

struct BadSettings {
  // Doubles as the suffix of the generated test's name, so it must be unique among the rows and
  // hold only letters, digits and underscores.
  const char* name;
  const char* text;
  // Starts with the colon that follows the file name. A fault tied to one line continues with its
  // number, as in ":3: ", while a fault of the whole file, such as a missing section, has no
  // number.
  const char* error;  // the whole message after "pricing.ini"
};

// GoogleTest finds this overload through the namespace of BadSettings, so the two must stay
// together. Without it a failing case would be shown as the raw bytes of three pointers.
void PrintTo(const BadSettings& bad, std::ostream* os) { *os << bad.name; }

class HostPricingBadSettingsTest : public ::testing::TestWithParam<BadSettings> {};

// The message is compared whole, so a changed wording in the parser has to be changed in the table
// too.
TEST_P(HostPricingBadSettingsTest, IsRefusedWithTheLineAndTheReason) {
  host::PricingSettings settings;
  settings.rate = 0.0125;  // a value the refused file must not change
  std::string error;
  EXPECT_FALSE(host::ParsePricingSettings(GetParam().text, "pricing.ini", &settings, &error));
  EXPECT_EQ(std::string("pricing.ini") + GetParam().error, error);
  // Refusal must be all or nothing. In the RepeatedKey case the line "rate = 0.02" is good and is
  // read before the second rate fails, yet 0.0125 has to survive. Likewise "database = t.db"
  // precedes the bad line in many rows, and the database must still be empty.
  EXPECT_EQ(0.0125, settings.rate);
  EXPECT_EQ("", settings.database);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostPricingBadSettingsTest,
    ::testing::Values(
        BadSettings{"Empty", "", ": no [pricing] section"},
        BadSettings{"NoDatabase", "[pricing]\nrate = 0.02\n",
                    ": [pricing] lacks 'database' (the trading database file)"},
        BadSettings{"EmptyDatabase", "[pricing]\ndatabase =\n",
                    ":2: 'database' must name the trading database file"},
        BadSettings{"RateInPercent", "[pricing]\ndatabase = t.db\nrate = 3\n",
                    ":3: 'rate' must be a fraction per year between -1 and 1 (0.03 for 3 %)"},
        BadSettings{"RateNotANumber", "[pricing]\ndatabase = t.db\nrate = 0.03x\n",
                    ":3: 'rate' must be a fraction per year between -1 and 1 (0.03 for 3 %)"},
        BadSettings{"YieldNotFinite", "[pricing]\ndatabase = t.db\ndividend_yield = 1e999\n",
                    ":3: 'dividend_yield' must be a fraction per year between -1 and 1 "
                    "(0.03 for 3 %)"},
        BadSettings{"VolatilityInPercent", "[pricing]\ndatabase = t.db\nvolatility = 25\n",
                    ":3: 'volatility' must be a fraction per year above 0 and at most 10 "
                    "(0.25 for 25 %)"},
        BadSettings{"ZeroVolatility", "[pricing]\ndatabase = t.db\nvolatility.510050 = 0\n",
                    ":3: 'volatility.510050' must be a fraction per year above 0 and at most 10 "
                    "(0.25 for 25 %)"},
        BadSettings{"NaNVolatility", "[pricing]\ndatabase = t.db\nvolatility = nan\n",
                    ":3: 'volatility' must be a fraction per year above 0 and at most 10 "
                    "(0.25 for 25 %)"},
        BadSettings{"NoUnderlying", "[pricing]\ndatabase = t.db\nvolatility. = 0.2\n",
                    ":3: 'volatility.' must name an underlying after 'volatility.'"},
        BadSettings{"UnknownKey", "[pricing]\ndatabase = t.db\nvol = 0.2\n",
                    ":3: unknown key 'vol' in [pricing]"},
        BadSettings{"RepeatedKey", "[pricing]\ndatabase = t.db\nrate = 0.02\nrate = 0.03\n",
                    ":4: 'rate' given twice"},
        BadSettings{"UnknownSection", "[host]\ncycles = 1\n",
                    ":1: unknown section [host] (the pricing settings are in [pricing])"},
        BadSettings{"TwoSections", "[pricing]\ndatabase = t.db\n[pricing]\n",
                    ":3: [pricing] given twice"},
        BadSettings{"EntryBeforeSection", "database = t.db\n",
                    ":1: entry 'database' before the first [section]"}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

TEST(HostPricingSettingsTest, LoadsAFileAndNamesAMissingOne) {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  const std::filesystem::path dir =
      std::filesystem::path(root != nullptr ? root : "/tmp") / "pricing-settings-load";
  // A pricing.ini left by an earlier run would make the first load below succeed, so the folder is
  // emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "pricing.ini").string();

  host::PricingSettings settings;
  std::string error;
  EXPECT_FALSE(host::LoadPricingSettings(path, &settings, &error));
  EXPECT_EQ(path + ": does not exist", error);

  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next line loads it.
  std::ofstream(path) << "[pricing]\ndatabase = trading.db\nrate = 0.02\n";
  ASSERT_TRUE(host::LoadPricingSettings(path, &settings, &error)) << error;
  EXPECT_EQ((dir / "trading.db").string(), settings.database);
  EXPECT_EQ(0.02, settings.rate);
}

}  // namespace
