// The run's host configuration: the shipped one on the run's database, and
// the run's copy of a user's configuration, read back as the host reads it.
#include <gtest/gtest.h>

#include <string>

#include "HostRunConfig.h"
#include "ShippedSchemes.h"
#include "config/HostConfig.h"
#include "os/RunFiles.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Records a failure together with the text that did not parse. Callers still assert on the result,
// so that they do not go on with a partly filled config.
bool Parse(const std::string& text, const std::string& path, host::HostConfig* config) {
  host::ConfigError error;
  const bool ok = host::ParseHostConfig(text, path, config, &error);
  EXPECT_TRUE(ok) << error.ToString() << "\n" << text;
  return ok;
}

TEST(SimulatorHostRunConfig, TheShippedConfigurationWorksOnTheRunsDatabase) {
  sim::HostRunSettings settings;
  settings.plugin = "/opt/plugin.so";
  settings.workdir = "/tmp/run";
  settings.database = "/tmp/run/trading.db";
  host::HostConfig config;
  ASSERT_TRUE(Parse(sim::HostRunConfigText(settings, {sim::ShippedSchemes()[0].text}),
                    "/tmp/run/host.ini", &config));
  EXPECT_EQ("/tmp/run/trading.db", config.database);
  EXPECT_EQ(1u, config.schemes.size());

  // With no database set, the key is left out of the text altogether instead of being written with
  // an empty value.
  settings.database.clear();
  const std::string text = sim::HostRunConfigText(settings, {sim::ShippedSchemes()[0].text});
  EXPECT_EQ(std::string::npos, text.find("database")) << text;
  ASSERT_TRUE(Parse(text, "/tmp/run/host.ini", &config));
  EXPECT_EQ("", config.database);
}

TEST(SimulatorHostRunConfig, TheUsersCopyKeepsItsFilesAndWorksOnTheRunsDatabase) {
  const std::string desk = simtest::NewTempFolder("deskconfig");
  std::string error;
  // The scheme names this file without a folder, while the copy is parsed as a file of /tmp/run.
  // The parameters can only be found if the copying ties them to the user's folder.
  ASSERT_TRUE(sim::WritePrivateFile(desk + "/start.txt", "5,0|0.05|0.06|0.07|0.08", &error));
  const std::string scheme = "[scheme]\ntask = t\nhandle = 9\nscheme_id = 704\n"
                             "start_params_file = start.txt\ngeneral.L_FUND_ID = 1\n";
  struct Case {
    const char* label;
    std::string text;
  };
  // Three shapes of a user's file: a database to be replaced, a host section that lacks one, and
  // no host section at all. The copy must end up on the run's database in each case.
  const Case cases[] = {
      {"own database",
       "# desk\n[host]\nplugin = lib/p.so\ndatabase = desk.db\nperiod_ms = 150\n\n" + scheme},
      {"no database", "[host]\nplugin = /abs/p.so\nperiod_ms = 150\n" + scheme},
      {"no host section", scheme},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string copy;
    ASSERT_TRUE(sim::UserHostConfigCopy(c.text, desk, "/tmp/run/trading.db", &copy, &error))
        << error;
    host::HostConfig config;
    ASSERT_TRUE(Parse(copy, "/tmp/run/host.ini", &config));
    EXPECT_EQ("/tmp/run/trading.db", config.database);
    ASSERT_EQ(1u, config.schemes.size());
    EXPECT_EQ("5,0|0.05|0.06|0.07|0.08", config.schemes[0].start_params);
    EXPECT_EQ(std::string::npos, copy.find("desk.db")) << copy;
    // The third case has no period of its own to keep.
    if (c.text.find("[host]") != std::string::npos) {
      EXPECT_EQ(150, config.period_ms);
    }
  }
  std::string copy;
  ASSERT_TRUE(sim::UserHostConfigCopy(cases[0].text, desk, "/r.db", &copy, &error));
  // A relative path is resolved against the user's folder, since the copy is read from another
  // one: lib/p.so becomes the desk folder plus /lib/p.so.
  EXPECT_NE(std::string::npos, copy.find("plugin = " + desk + "/lib/p.so")) << copy;

  // The bad entry is on the second line of the user's text. Position 0 means that the message
  // starts with that line number.
  EXPECT_FALSE(sim::UserHostConfigCopy("[host]\nnot an entry\n", desk, "/r.db", &copy, &error));
  EXPECT_EQ(0u, error.find("line 2: ")) << error;
}

}  // namespace
