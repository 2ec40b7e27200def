// The host's example configurations trade the demo day's accounts: each
// scheme id is a scheme of a seeded day on the example's exchange, with the
// fund, asset unit, combination, shareholder and seat the example's
// parameters give.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "RunDatabase.h"
#include "RunSecrets.h"
#include "SqliteFile.h"
#include "config/HostConfig.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Empty fields are kept, so the positions stay fixed: "a||b" gives three fields and an empty text
// gives one empty field. For the last field end is npos, and the oversized length makes substr
// take the rest.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// The value of the attribute `name="value"` in the parameter document.
std::string Attribute(const std::string& document, const std::string& name) {
  // The leading blank and the closing =" make the whole name match: asking for FUND_ID does not
  // hit L_FUND_ID. A missing attribute gives an empty string.
  const std::string open = " " + name + "=\"";
  const std::size_t start = document.find(open);
  if (start == std::string::npos) return std::string();
  const std::size_t from = start + open.size();
  return document.substr(from, document.find('"', from) - from);
}

TEST(SimulatorHostExamples, TheExamplesTradeTheDemoDaysAccounts) {
  const std::string path = simtest::NewTempFolder("examples") + "/trading.db";
  sim::RunSecrets secrets;
  std::string error, note;
  ASSERT_TRUE(sim::MakeRunSecrets(&secrets, &error)) << error;
  ASSERT_TRUE(sim::SeedRunDatabase(path, secrets, &note, &error)) << error;
  sim::SqliteFile db;
  ASSERT_TRUE(db.Open(path, false, &error)) << error;

  const std::pair<const char*, const char*> examples[] = {
      {"shanghai.ini", "1"}, {"shenzhen.ini", "2"}, {"cffex.ini", "7"}};
  for (const auto& example : examples) {
    SCOPED_TRACE(example.first);
    host::HostConfig config;
    host::ConfigError config_error;
    ASSERT_TRUE(host::LoadHostConfig(std::string(HOST_EXAMPLES_DIR) + "/" + example.first,
                                     &config, &config_error))
        << config_error.ToString();
    // The run names the database (--database), so that it writes only into
    // its own folder.
    EXPECT_TRUE(config.database.empty()) << config.database;
    ASSERT_FALSE(config.schemes.empty());
    for (const host::SchemeConfig& scheme : config.schemes) {
      // run strategy | ... | shareholder 4 | seat 5 | market 6 | ... | fund 9 | asset 10 |
      // combination 11
      const std::vector<std::string> basic =
          Split(Attribute(scheme.parameter_document, "BasicParam"), '|');
      ASSERT_EQ(12u, basic.size()) << scheme.parameter_document;
      std::vector<std::string> row;
      ASSERT_TRUE(db.Run("select c_market_no, l_run_strategy, vc_stockholder_id, vc_seat_no, "
                         "l_fund_id, l_asset_id, l_basecombi_id from tcl_optstkschema "
                         "where l_schema_id = ?",
                         {sim::SqlValue::Int(scheme.scheme_id)},
                         [&](sqlite3_stmt* r) {
                           for (int i = 0; i < 7; ++i) row.push_back(sim::SqliteFile::Text(r, i));
                         },
                         &error))
          << error;
      ASSERT_EQ(7u, row.size()) << "scheme " << scheme.scheme_id << " is not on the demo day";
      EXPECT_EQ((std::vector<std::string>{example.second, basic[0], basic[4], basic[5], basic[9],
                                          basic[10], basic[11]}),
                row);
      EXPECT_EQ(example.second, basic[6]);
      EXPECT_EQ(basic[9], Attribute(scheme.parameter_document, "L_FUND_ID"));
    }
  }
}

}  // namespace
