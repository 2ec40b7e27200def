// A failed cycle switches the scheme's options off in the trading database,
// through the plug-in's own database client and the query library stand-in
// (found by its bare name, as beside the plug-in in an installation).
#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginHost.h"
#include "PluginTestFixture.h"
#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "SeedAccounts.h"
#include "tradingdb/DemoDay.h"

namespace plugintest {
namespace {

using seedaccounts::kLimitedPassword;
using seedaccounts::kLimitedUser;
using seedaccounts::kPrivilegedPassword;
using seedaccounts::kPrivilegedUser;
const char kResetFailedText[] = "批量重置期权状态出错，出错信息：";

// The kind of the stand-in's fault hook for executeSql.
constexpr int kFaultExecute = 2;
using SetFaultFn = int (*)(int kind, int count, int code);

// The stand-in, loaded by its path; the plug-in's load of the bare name
// finds it by its soname.
platform::LibraryHandle Qrydll() {
  static platform::LibraryHandle handle = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
  return handle;
}

class PluginDatabaseTest : public PluginTest {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, Qrydll()) << platform::LastLibraryError();
    platform::RemoveEnvironmentVariable("ORACLE_HOME");
    PluginTest::SetUp();
    tradingdb::SeedOptions options;
    options.db_path = DatabasePath();
    options.trading_day = 20260105;
    options.user = kLimitedUser;
    options.password = kLimitedPassword;
    options.privileged_user = kPrivilegedUser;
    options.privileged_password = kPrivilegedPassword;
    options.replace = true;
    std::string summary;
    qrydll::Outcome outcome = tradingdb::SeedDemoDay(options, &summary);
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    WriteConfig(0, "  <db>\n    <dbname>" + DatabasePath() + "</dbname>\n    <username>" +
                       kLimitedUser + "</username>\n    <password>" + kLimitedPassword +
                       "</password>\n    <encryptkey></encryptkey>\n  </db>\n");
  }

  void TearDown() override {
    SetFault(0, -1);
    PluginTest::TearDown();
  }

  std::string DatabasePath() const { return scratch_.Path("trading.db"); }

  void SetFault(int count, int code) {
    auto setFault = reinterpret_cast<SetFaultFn>(
        platform::FindLibrarySymbol(Qrydll(), "qrydllSetFault"));
    ASSERT_NE(nullptr, setFault);
    ASSERT_EQ(0, setFault(kFaultExecute, count, code));
  }

  // The open flags of the scheme's options.
  std::vector<std::string> OpenFlags(int scheme) const {
    std::vector<std::string> flags;
    sqlite3* db = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY,
                                         nullptr));
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(SQLITE_OK,
              sqlite3_prepare_v2(db,
                                 "select c_open_flag from tcl_optstkschemadetail "
                                 "where l_schema_id = ?",
                                 -1, &statement, nullptr));
    sqlite3_bind_int(statement, 1, scheme);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      flags.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return flags;
  }
};

// One test: the database client is process-wide, so one database serves
// the whole process.
TEST_F(PluginDatabaseTest, FailedCycleSwitchesOffEveryOptionOfTheSchemeOnly) {
  const std::vector<std::string> before = OpenFlags(101);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(std::vector<std::string>(before.size(), "1"), before);
  const std::vector<std::string> otherBefore = OpenFlags(102);

  // A gather scheme on a market it cannot serve: its due revoke step fails.
  TaskSpec task;
  task.document = ParameterDocument("101", "1|0|1|1|A123456789|12345|9|0.0001|0.0001|1|11|1001");
  void* handle = StartScheme(task);
  ASSERT_NE(nullptr, handle);

  EXPECT_EQ(-1, RunWhenRevokeDue(handle));
  EXPECT_EQ(std::vector<std::string>(before.size(), "0"), OpenFlags(101));
  EXPECT_EQ(otherBefore, OpenFlags(102));
  EXPECT_EQ(std::string::npos, PluginLogText().find(kResetFailedText));

  // A reset that the database refuses is logged; the cycle's -1 stands.
  SetFault(1, -942);
  EXPECT_EQ(-1, RunWhenRevokeDue(handle));
  const std::string log = PluginLogText();
  EXPECT_EQ(1, CountOf(log, std::string("ERROR ") + kResetFailedText + "ORA-00942"));
  EXPECT_NE(std::string::npos, log.find(".\\MainProcess.cpp:168\n"));
  // No password reached the log.
  EXPECT_EQ(std::string::npos, log.find(kLimitedPassword));
  EXPECT_EQ(std::string::npos, log.find(kPrivilegedPassword));

  host_->plugin().on_stop(0, 0, handle);
}

}  // namespace
}  // namespace plugintest
