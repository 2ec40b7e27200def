// Connecting, contexts, argument checks and the export table of the real
// libqrydll.so, loaded and bound by name.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/child_process.h"
#include "platform/file_system.h"
#include "qrydll/LoadedQrydll.h"

namespace qrydll_test {
namespace {

// A fatal failure in SetUp keeps the test body from running, so no test calls through a null entry
// point.
class QrydllConnect : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Qrydll().error, ""); }
};

TEST_F(QrydllConnect, RightPairOpensAContext) {
  TestDatabase db;
  std::string error;
  int context = Connect(db.path(), kTestUser, kTestPassword, &error);
  EXPECT_GE(context, 0) << error;
  // Oracle user names are not case-sensitive.
  int upper = Connect(db.path(), "VEXA", kTestPassword, &error);
  EXPECT_GE(upper, 0) << error;
  // Both contexts are open at once, so even the same account on the same file must get two
  // different numbers.
  EXPECT_NE(context, upper);
  EXPECT_EQ(Qrydll().disConnectDb(context), 0);
  EXPECT_EQ(Qrydll().disConnectDb(upper), 0);
}

TEST_F(QrydllConnect, WrongPairIsDeniedWithOra01017) {
  TestDatabase db;
  // One letter in the wrong case, an empty password and an unknown user. All three give the same
  // text, so the message does not tell which half was wrong.
  const char* const pairs[][2] = {{kTestUser, "secret#1"}, {kTestUser, ""}, {"nobody", kTestPassword}};
  for (const auto& pair : pairs) {
    std::string error;
    EXPECT_EQ(Connect(db.path(), pair[0], pair[1], &error), -1) << pair[0] << "/" << pair[1];
    EXPECT_EQ(error, "ORA-01017: invalid username/password; logon denied");
  }
}

TEST_F(QrydllConnect, MissingFileIsAnErrorAndNoFileIsCreated) {
  const std::string path = platform::JoinPath(ScratchFolder(), "absent.db");
  std::string error;
  EXPECT_EQ(Connect(path, kTestUser, kTestPassword, &error), -1);
  // rfind with position 0 is a prefix test; the library may add details after the fixed text.
  EXPECT_EQ(error.rfind("ORA-12154: TNS:could not resolve the connect identifier specified", 0), 0u)
      << error;
  EXPECT_FALSE(platform::FileExists(path));
  // SQLite itself accepts an empty name and opens a temporary database, so the library has to
  // refuse it.
  EXPECT_EQ(Connect("", kTestUser, kTestPassword, &error), -1);
  EXPECT_EQ(error.rfind("ORA-12154", 0), 0u);
}

TEST_F(QrydllConnect, FileThatIsNotADatabaseIsRefused) {
  // The stream below lives in its own block, so the text is flushed and the file closed before the
  // library opens it.
  const std::string path = platform::JoinPath(ScratchFolder(), "notes.db");
  { std::ofstream(path) << "these are not the tables you are looking for\n"; }
  std::string error;
  EXPECT_EQ(Connect(path, kTestUser, kTestPassword, &error), -1);
  EXPECT_EQ(error.rfind("ORA-01034: ORACLE not available", 0), 0u) << error;
}

TEST_F(QrydllConnect, NullArgumentsAndSmallBuffersAreSafe) {
  TestDatabase db;
  char buffer[16];
  // The fill shows how far a call writes. Told of 8 bytes, it stores the 7 characters ORA-010 and
  // a terminator in bytes 0 to 7, and byte 8 must still be X.
  std::memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(Qrydll().connectDb(db.path().c_str(), kTestUser, "wrong", buffer, 8), -1);
  EXPECT_EQ(std::strlen(buffer), 7u);  // cut, and ended within the 8 bytes
  EXPECT_EQ(buffer[8], 'X');
  EXPECT_EQ(std::string(buffer), "ORA-010");
  EXPECT_EQ(Qrydll().connectDb(nullptr, kTestUser, kTestPassword, buffer, sizeof buffer), -1);
  EXPECT_EQ(Qrydll().connectDb(db.path().c_str(), nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(Qrydll().connectDb(db.path().c_str(), kTestUser, "wrong", buffer, 0), -1);

  int context = db.Connect();
  EXPECT_NE(Qrydll().fetchSql(context, "select 1 from tsysteminfo", nullptr), 0);
  // A junk start value: the failing call has to replace it, or deleteP would be handed address 1.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(Qrydll().fetchSql(context, nullptr, &text), -900);
  Qrydll().deleteP(text);
  Qrydll().deleteP(nullptr);
  EXPECT_EQ(Qrydll().executeSql(context, nullptr, nullptr, 0), -900);
  std::memset(buffer, 'X', sizeof buffer);
  // A size of 1 has room for the terminator alone. The refused drop also leaves the table in
  // place.
  EXPECT_EQ(Qrydll().executeSql(context, "drop table tsysteminfo", buffer, 1), -900);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], 'X');
  EXPECT_EQ(Qrydll().reLinkDb(context, nullptr, 0), 0);
  Qrydll().disConnectDb(context);
}

// The first and third contexts share a file and the second has its own, so distinct dates show
// which database answered.
TEST_F(QrydllConnect, ContextsAreIndependentAndCloseOneByOne) {
  TestDatabase first;
  TestDatabase second;
  first.Run("insert into tsysteminfo (l_init_date) values (20261221)");
  second.Run("insert into tsysteminfo (l_init_date) values (20261222)");
  int a = first.Connect();
  int b = second.Connect();
  int c = first.Connect();
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  const char* query = "select l_init_date from tsysteminfo";
  EXPECT_EQ(FetchRows(a, query), (std::vector<std::vector<std::string>>{{"20261221"}}));
  EXPECT_EQ(FetchRows(b, query), (std::vector<std::vector<std::string>>{{"20261222"}}));

  // Closing one context must not disturb the other on the same file. The closed number then gives
  // -1012 for a fetch and for a second close.
  EXPECT_EQ(Qrydll().disConnectDb(a), 0);
  std::string text;
  EXPECT_EQ(Fetch(a, query, &text), -1012);
  EXPECT_EQ(text.rfind("ORA-01012: not logged on", 0), 0u) << text;
  EXPECT_EQ(Qrydll().disConnectDb(a), -1012);
  EXPECT_EQ(FetchRows(c, query), (std::vector<std::vector<std::string>>{{"20261221"}}));
  EXPECT_EQ(Qrydll().disConnectDb(b), 0);
  EXPECT_EQ(Qrydll().disConnectDb(c), 0);
  EXPECT_EQ(Execute(123456, "update tsysteminfo set l_init_date = 1", &text), -1012);
}

TEST_F(QrydllConnect, ExportsExactlyTheEntryPointsAndTheFaultHook) {
  std::string output;
  // Starts at -1, so that an exit code left unset does not pass for success.
  int exit_code = -1;
  ASSERT_TRUE(platform::RunAndCaptureOutput({"nm", "-D", "--defined-only", QRYDLL_LIBRARY_PATH},
                                            1 << 20, &output, &exit_code));
  ASSERT_EQ(exit_code, 0) << output;
  std::vector<std::string> names;
  std::size_t at = 0;
  // The name is what follows the last blank of a line: "0000000000001139 T commit" gives commit. A
  // last line without a newline is taken to the end of the output.
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    std::size_t blank = line.rfind(' ');
    if (blank != std::string::npos) names.push_back(line.substr(blank + 1));
    at = end + 1;
  }
  // The sort is by byte value, capitals before small letters, so the expected list must keep that
  // order: fetchSqlExIF2 comes before fetchSqlIF2. An extra export fails the comparison just as a
  // missing one does.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"batchExecuteSql", "commit", "connectDb", "deleteP",
                                             "disConnectDb", "executeSql", "executeSqlEx",
                                             "fetchSql", "fetchSqlEx", "fetchSqlExIF2",
                                             "fetchSqlIF2", "qrydllSetFault", "reLinkDb",
                                             "rollback"}));
}

}  // namespace
}  // namespace qrydll_test
