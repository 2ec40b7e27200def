// The shipped schemes: each file is a valid [scheme] section of the host's
// configuration, describes what its name says, and matches the scheme of
// the demo trading day it runs (exchange, strategy, account).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "HostRunConfig.h"
#include "SchemeInfo.h"
#include "ShippedSchemes.h"
#include "SqliteFile.h"
#include "config/HostConfig.h"
#include "RunDatabase.h"
#include "RunSecrets.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Compares the shipped scheme texts with a fixed table and with the seeded demo database. A scheme
// is wrapped into a complete host configuration, parsed by the host's own parser and turned into a
// SchemeInfo, whose fields the tests then check. One test looks into the parameter document
// instead, and the last one reads the scheme's row from a database made for the test.
struct Expected {
  const char* file;
  int scheme_id;
  int run_strategy;
  const char* market;
  const char* combi;
  const char* parameter;  // the strategy's parameter text
};

// The rows must stand in the order in which ShippedSchemes() returns its entries, as the test
// pairs them by index.
const Expected kExpected[] = {
    {"shanghai-price-modifier.ini", 102, 2, "1", "1001", "PriceModify"},
    {"shenzhen-ratio-modifier.ini", 203, 3, "2", "1002", "RatioModify"},
    {"cffex-quote-answers.ini", 704, 4, "7", "1007", "RespRatioModify"},
    {"shenzhen-gather.ini", 201, 1, "2", "1002", "GatherStrategy"},
};

// Puts the scheme under generated host settings and parses the result. It returns a value, so it
// can only use EXPECT: after a failed parse the caller still gets a config, perhaps without
// schemes.
host::HostConfig ParseOne(const sim::ShippedScheme& scheme) {
  sim::HostRunSettings settings;
  settings.plugin = "/plugin.so";
  settings.workdir = "/run";
  settings.cycles = 3;
  host::HostConfig config;
  host::ConfigError error;
  EXPECT_TRUE(host::ParseHostConfig(sim::HostRunConfigText(settings, {scheme.text}),
                                    "/run/host.ini", &config, &error))
      << scheme.file_name << ": " << error.ToString();
  return config;
}

TEST(SimulatorShippedSchemes, EachFileParsesAndRunsTheSchemeItNames) {
  const std::vector<sim::ShippedScheme>& schemes = sim::ShippedSchemes();
  ASSERT_EQ(sizeof kExpected / sizeof kExpected[0], schemes.size());
  std::set<int> handles;
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    const Expected& expected = kExpected[i];
    SCOPED_TRACE(expected.file);
    EXPECT_EQ(expected.file, schemes[i].file_name);
    const host::HostConfig config = ParseOne(schemes[i]);
    // Stops the test before info[0] and schemes[0] are read from an empty list.
    ASSERT_EQ(1u, config.schemes.size());
    const std::vector<sim::SchemeInfo> info = sim::SchemesOfHostConfig(config);
    EXPECT_EQ(expected.scheme_id, info[0].scheme_id);
    EXPECT_EQ(expected.run_strategy, info[0].run_strategy);
    EXPECT_EQ(expected.market, info[0].market);
    EXPECT_EQ(expected.combi, info[0].combi);
    EXPECT_NE(std::string::npos,
              config.schemes[0].parameter_document.find(std::string(expected.parameter) + "="));
    // insert reports false in second when the handle is already in the set. The host refuses a
    // configuration with a repeated handle, so the shipped schemes could not run together.
    EXPECT_TRUE(handles.insert(info[0].handle).second) << "handle used twice";
    EXPECT_EQ(3, config.cycles);
  }
}

TEST(SimulatorShippedSchemes, TheShanghaiPriceModifierHasBothGuardsOn) {
  const host::HostConfig config = ParseOne(sim::ShippedSchemes()[0]);
  const std::string& document = config.schemes[0].parameter_document;
  // The guards are markup inside an XML attribute, so the raw document holds their angle brackets
  // as &lt; and &gt;.
  EXPECT_NE(std::string::npos, document.find("&lt;PreventArbitrage&gt;1&lt;/PreventArbitrage&gt;"));
  EXPECT_NE(std::string::npos, document.find("&lt;PreventExec&gt;1&lt;/PreventExec&gt;"));
}

TEST(SimulatorShippedSchemes, TheyMatchTheSchemesOfTheDemoDay) {
  const std::string path = simtest::NewTempFolder("schemes") + "/trading.db";
  sim::RunSecrets secrets;
  std::string error, summary;
  ASSERT_TRUE(sim::MakeRunSecrets(&secrets, &error)) << error;
  ASSERT_TRUE(sim::SeedRunDatabase(path, secrets, &summary, &error)) << error;
  sim::SqliteFile db;
  ASSERT_TRUE(db.Open(path, false, &error)) << error;
  for (const sim::ShippedScheme& scheme : sim::ShippedSchemes()) {
    const sim::SchemeInfo info = sim::SchemesOfHostConfig(ParseOne(scheme))[0];
    SCOPED_TRACE(scheme.file_name);
    // The callback's checks do not run when the query finds no row; the count of 1 afterwards
    // catches a missing scheme as well as a duplicate.
    int rows = 0;
    ASSERT_TRUE(db.Run("select c_market_no, l_run_strategy, l_basecombi_id from tcl_optstkschema "
                       "where l_schema_id = ?",
                       {sim::SqlValue::Int(info.scheme_id)},
                       [&](sqlite3_stmt* row) {
                         ++rows;
                         EXPECT_EQ(info.market, sim::SqliteFile::Text(row, 0));
                         EXPECT_EQ(info.run_strategy, sim::SqliteFile::Integer(row, 1));
                         EXPECT_EQ(info.combi, sim::SqliteFile::Text(row, 2));
                       },
                       &error))
        << error;
    EXPECT_EQ(1, rows);
  }
}

}  // namespace
