// Preparing and binding the query library.
#include <string>

#include <gtest/gtest.h>

#include "DbClientTestSupport.h"
#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QryDllBinding.h"
#include "dbclient/QrySQL.h"
#include "pvlog/LogService.h"

namespace dbclienttest {
namespace {

// Covers the step that must come before any connection: a CQrySQL is built from a library name and
// a configuration path, and InitImpProcs then loads the library and looks up its entry points.
// Each test judges the outcome by the return code, by bound() and by the messages in the legacy
// log. A client whose binding failed stays usable as an object, but its later calls report
// failure.
class DbClientBinding : public DbClientTest {};

TEST_F(DbClientBinding, TheStandInIsBoundByItsBareName) {
  EXPECT_EQ(QrydllFileName(), "libqrydll.so");
  CQrySQL client(QrydllFileName(), ConfigPath());
  EXPECT_EQ(client.InitImpProcs(), kResultOk);
  EXPECT_TRUE(client.bound());
  EXPECT_EQ(client.context(), kNoContext);
  // A second call keeps the binding.
  EXPECT_EQ(client.InitImpProcs(), kResultOk);
  for (const RecordedLogMessage& message : LegacyMessages()) {
    EXPECT_NE(message.level, kPVLogLevelError) << message.text;
  }
}

TEST_F(DbClientBinding, MissingLibraryIsLoggedAndTheClientCannotConnect) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  CQrySQL client("libvexa_no_such_qrydll.so", ConfigPath());
  EXPECT_EQ(client.InitImpProcs(), kResultFailed);
  EXPECT_FALSE(client.bound());
  EXPECT_TRUE(HasLegacy(kPVLogLevelError, kMsgLoadLibraryFailed));
  // A failed lookup is logged as "Get <name> ERROR!", so a count of zero shows that no entry point
  // was reported once loading had failed.
  EXPECT_EQ(CountLegacy("Get "), 0);

  EXPECT_EQ(client.Connect(), kResultFailed);
  EXPECT_EQ(client.context(), kNoContext);
  EXPECT_TRUE(HasLegacy(kPVLogLevelError,
                        std::string("terrible Error ") + kTextLibraryNotBound + " 数据库连接失败!!!"));
  // Without a library, Fetch and Execute still fill the output string, so the caller gets a reason
  // with the failure code.
  std::string out;
  EXPECT_EQ(client.Fetch("select 1 from dual", &out), kResultFailed);
  EXPECT_EQ(out, kTextLibraryNotBound);
  EXPECT_EQ(client.Execute("commit", &out), kResultFailed);
  EXPECT_EQ(out, kTextLibraryNotBound);
}

TEST_F(DbClientBinding, MissingEntryPointIsNamed) {
  CQrySQL client(FAKE_QRYDLL_PATH, ConfigPath());
  EXPECT_EQ(client.InitImpProcs(), kResultFailed);
  EXPECT_FALSE(client.bound());
  // reLinkDb has index 10 in the table checked below, so ten names precede it and two follow.
  EXPECT_TRUE(HasLegacy(kPVLogLevelError, "Get reLinkDb ERROR!"));
  // The ones before it in the order were found; nothing after it was looked
  // for or reported.
  EXPECT_EQ(CountLegacy(" ERROR!"), 1);
  EXPECT_FALSE(HasLegacy(kPVLogLevelError, kMsgLoadLibraryFailed));
  EXPECT_EQ(client.Connect(), kResultFailed);
}

TEST_F(DbClientBinding, EntryPointsAreResolvedInTheirOrder) {
  // Fatal on purpose: with a larger count the loop would read past the 13 expected names.
  ASSERT_EQ(kQryDllEntryPointCount, 13u);
  const char* const expected[] = {"connectDb",    "fetchSql",        "executeSql",
                                  "disConnectDb", "deleteP",         "fetchSqlEx",
                                  "batchExecuteSql", "executeSqlEx", "commit",
                                  "rollback",     "reLinkDb",        "fetchSqlIF2",
                                  "fetchSqlExIF2"};
  for (std::size_t i = 0; i < kQryDllEntryPointCount; ++i) {
    EXPECT_STREQ(kQryDllEntryPoints[i], expected[i]);
  }
}

TEST_F(DbClientBinding, InitImpProcsCopiesTheOrasqlFile) {
  // With both an 11 and a 12 file present, the copy named orasql10.dll must hold the content of
  // the 11 file.
  scratch_.WriteFile("oracle/BIN/orasql11.dll", "orasql11");
  scratch_.WriteFile("oracle/BIN/orasql12.dll", "orasql12");
  CQrySQL client(QrydllFileName(), ConfigPath());
  EXPECT_EQ(client.InitImpProcs(), kResultOk);
  EXPECT_EQ(scratch_.ReadFile("oracle/BIN/orasql10.dll"), "orasql11");
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, "ORACLE_HOME环境变量=" + OracleHomeOf(scratch_)));
}

}  // namespace
}  // namespace dbclienttest
