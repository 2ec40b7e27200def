// The simulator's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimOptions.h"

namespace {

// Feeds argument lists to ParseSimOptions and checks the verdict, the error text and the stored
// values. Parse supplies the program name, a table covers refused lines with one accepted line at
// its end, and a second test covers defaults and values.
struct Case {
  std::vector<const char*> args;
  bool ok;
  const char* error_part;  // for refused lines
};

// Takes the list by value so that it can put the program name in front, where a real command line
// has it.
bool Parse(std::vector<const char*> args, sim::SimOptions* options, std::string* error) {
  args.insert(args.begin(), "vexa-simulator");
  return sim::ParseSimOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(SimulatorOptions, RefusesWhatItCannotUse) {
  const Case cases[] = {
      {{"--seconds", "0"}, false, "--seconds needs a whole number"},
      {{"--seconds", "5x"}, false, "--seconds needs a whole number"},
      {{"--cycles", "-1"}, false, "--cycles needs a whole number"},
      {{"--cycles", "3", "--seconds", "3"}, false, "not both"},
      {{"--period-ms", "1"}, false, "--period-ms needs a whole number from 10"},
      {{"--workdir"}, false, "needs a value"},
      {{"--workdir", ""}, false, "needs a file or folder name"},
      {{"--bogus", "1"}, false, "unknown option --bogus"},
      {{"--bogus"}, false, "unknown option --bogus"},
      {{"stray"}, false, "unexpected argument 'stray'"},
      {{"--target", "win32"}, false, "--target needs linux or windows, not 'win32'"},
      {{"--target"}, false, "needs a value"},
      {{"--target", "windows", "--seconds", "10"}, true, ""},
      {{"--cycles", "3", "--period-ms", "200", "--workdir", "w"}, true, ""},
      {{"--speed", "0"}, false, "--speed needs a whole number from 1 to 1000 or auto, not '0'"},
      {{"--speed", "1001"}, false, "--speed needs a whole number from 1 to 1000"},
      {{"--speed", "2.5"}, false, "--speed needs a whole number"},
      {{"--speed"}, false, "needs a value"},
      {{"--day", "--seconds", "10"}, false, "--day runs from the opening to the close"},
      {{"--cycles", "5", "--day"}, false, "--day runs from the opening to the close"},
      {{"--day", "--speed", "auto"}, true, ""},
      {{"--seed", "-1"}, false, "--seed needs a whole number from 0 to 2147483647, not '-1'"},
      {{"--seed", "2147483648"}, false, "--seed needs a whole number"},
      {{"--seed"}, false, "needs a value"},
      {{"--seed", "0"}, true, ""},
  };
  for (const Case& test : cases) {
    sim::SimOptions options;
    std::string error;
    EXPECT_EQ(test.ok, Parse(test.args, &options, &error)) << test.args[0];
    if (!test.ok) {
      EXPECT_NE(std::string::npos, error.find(test.error_part)) << error;
    }
  }
}

TEST(SimulatorOptions, DefaultsAndValues) {
  sim::SimOptions options;
  std::string error;
  ASSERT_TRUE(Parse({}, &options, &error));
  EXPECT_EQ(60, options.seconds);
  EXPECT_EQ(0, options.cycles);
  EXPECT_EQ(1000, options.period_ms);
  ASSERT_TRUE(Parse({"--cycles", "3", "--period-ms", "200", "--host-config", "h.ini",
                     "--database", "d.db", "--plugin", "p.so"},
                    &options, &error));
  EXPECT_EQ(3, options.cycles);
  EXPECT_EQ(200, options.period_ms);
  EXPECT_TRUE(options.has_period);
  EXPECT_EQ("h.ini", options.host_config);
  EXPECT_EQ("d.db", options.database);
  EXPECT_EQ("p.so", options.plugin);
  EXPECT_EQ("", options.target);
  ASSERT_TRUE(Parse({"--target", "linux"}, &options, &error));
  EXPECT_EQ(sim::kTargetLinux, options.target);
  ASSERT_TRUE(Parse({"--target", "windows"}, &options, &error));
  EXPECT_EQ(sim::kTargetWindows, options.target);
  EXPECT_EQ(1, options.speed);
  EXPECT_FALSE(options.day);
  EXPECT_FALSE(options.has_seed);
  ASSERT_TRUE(Parse({"--seed", "42"}, &options, &error));
  EXPECT_TRUE(options.has_seed);
  EXPECT_EQ(42u, options.seed);
  ASSERT_TRUE(Parse({"--speed", "24", "--day"}, &options, &error));
  EXPECT_EQ(24, options.speed);
  EXPECT_TRUE(options.day);
  ASSERT_TRUE(Parse({"--speed", "auto"}, &options, &error));
  EXPECT_EQ(sim::kSpeedAuto, options.speed);
  ASSERT_TRUE(Parse({"--help"}, &options, &error));
  EXPECT_TRUE(options.help);
}

}  // namespace
