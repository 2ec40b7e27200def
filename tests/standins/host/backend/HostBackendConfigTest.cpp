// The host configuration's settings of the trading back end, and the host
// program offering the order and cancel services with them.
#include <string>

#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/BackendResults.h"
#include "config/HostConfig.h"
#include "hostapi/HostFunctions.h"

namespace backend_test {
namespace {

// The directory of this path, /desk, is the base against which a relative database path is
// resolved, and the whole path opens every error text expected below.
const char kFile[] = "/desk/host.ini";
const char kScheme[] = "[scheme]\ntask = T1\nhandle = 1\nscheme_id = 12\n";

bool Parse(const std::string& host_section, host::HostConfig* config, std::string* error) {
  host::ConfigError problem;
  const bool ok = host::ParseHostConfig("[host]\n" + host_section + kScheme, kFile, config,
                                        &problem);
  *error = ok ? "" : problem.ToString();
  return ok;
}

TEST(HostBackendConfig, ReadsTheDatabaseRelativeToTheFileAndTheWarningNotional) {
  host::HostConfig config;
  std::string error;
  ASSERT_TRUE(Parse("database = data/trading.db\nwarning_notional = 250000.5\n", &config, &error))
      << error;
  EXPECT_EQ("/desk/data/trading.db", config.database);
  EXPECT_DOUBLE_EQ(250000.5, config.warning_notional);

  // An absolute path is kept as it stands, and parsing into the same object replaces the earlier
  // database.
  ASSERT_TRUE(Parse("database = /var/trading.db\n", &config, &error)) << error;
  EXPECT_EQ("/var/trading.db", config.database);

  // A fresh object, so that the values checked are the defaults and not leftovers of the two
  // parses above.
  host::HostConfig defaults;
  ASSERT_TRUE(Parse("", &defaults, &error)) << error;
  EXPECT_EQ("", defaults.database);
  EXPECT_EQ(0.0, defaults.warning_notional);
}

TEST(HostBackendConfig, RefusesBadValuesWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"database =\n", "/desk/host.ini:2: 'database' is empty"},
      {"warning_notional = lots\n",
       "/desk/host.ini:2: 'warning_notional' must be a number of 0 or more, not 'lots'"},
      {"warning_notional = -1\n",
       "/desk/host.ini:2: 'warning_notional' must be a number of 0 or more, not '-1'"},
      {"warning_notional = nan\n",
       "/desk/host.ini:2: 'warning_notional' must be a number of 0 or more, not 'nan'"},
  };
  for (const Case& c : cases) {
    host::HostConfig config;
    std::string error;
    EXPECT_FALSE(Parse(c.text, &config, &error)) << c.text;
    EXPECT_EQ(c.error, error);
  }
}

class HostBackendBuiltIn : public BackendTest {};

TEST_F(HostBackendBuiltIn, TheHostProgramOffersTheServicesWithItsDatabase) {
  host::HostConfig config;
  config.database = db_path_;
  config.warning_notional = 1.0;
  // The settings reach the services through the host's own setup here, not through the fixture's
  // settings, so both the database and the notional must survive that step.
  UseBuiltInServices(config);
  const Option o = OptionOf("1", 0);
  const Reply reply =
      Call(hostapi::kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 1, o.good_price())}));
  ASSERT_EQ(0, reply.call_result);
  EXPECT_EQ(host::kBackendOk, reply.code) << reply.message;
  ASSERT_EQ(1u, reply.lines.size());
  EXPECT_EQ("1", Field(reply.lines[0], 5));  // above the notional of 1
  // Field 3 of the order's line is its serial number. Sending it back as l_serial_no shows that
  // the order and cancel services work on the same database.
  const Reply cancel = Call(hostapi::kFunctionShanghaiCancel,
                            {RequestDataset{"", {{"l_serial_no", 'S'}}, {{Field(reply.lines[0], 3)}}}});
  EXPECT_EQ(host::kBackendOk, cancel.code);
  EXPECT_EQ(1, cancel.cancelled);

  // A default configuration has no database. Installing it replaces the services set up above, and
  // even an empty cancel request is then answered as not configured.
  UseBuiltInServices(host::HostConfig());
  EXPECT_EQ(host::kBackendNotConfigured,
            Call(hostapi::kFunctionFuturesCancel, {RequestDataset{"", {}, {}}}).code);
}

}  // namespace
}  // namespace backend_test
