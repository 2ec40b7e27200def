// The Oracle client's home, its orasql file and the version texts.
#include "dbclient/OracleClient.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DbClientTestSupport.h"
#include "dbclient/DbClientMessages.h"
#include "platform/file_system.h"
#include "pvlog/LogService.h"

namespace dbclienttest {
namespace {

class DbClientOracleClient : public DbClientTest {};

TEST_F(DbClientOracleClient, OracleHomeIsReadAndTraced) {
  const std::string home = OracleHomeOf(scratch_);
  EXPECT_EQ(GetOracleHome(), home);
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, "ORACLE_HOME环境变量=" + home));
  // This guard is destroyed at the end of the test, before the fixture's own one, so the values
  // are restored in the right order.
  ScopedVariable unset("ORACLE_HOME", nullptr);
  EXPECT_EQ(GetOracleHome(), "");
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, kMsgNoOracleHome));
}

TEST_F(DbClientOracleClient, OrasqlPathUsesThisTargetsSeparator) {
  // The directory BIN and the ending .dll are fixed; only the separator depends on the target.
  EXPECT_EQ(OrasqlFilePath("/opt/oracle", 10), "/opt/oracle/BIN/orasql10.dll");
}

TEST_F(DbClientOracleClient, TheFirstNumberedFileIsCopied) {
  struct Case {
    std::vector<int> present;
    const char* expected;  // content of orasql10.dll afterwards; "" none
  };
  // Lower numbers win whatever the order of the list: with 13 and 9 present, orasql10.dll receives
  // the content of orasql9. An orasql10 that already exists keeps its content. Numbers 8 and 14
  // are not considered, so nothing is copied and the result is false.
  const Case cases[] = {
      {{11, 12}, "orasql11"},
      {{13, 9}, "orasql9"},
      {{13}, "orasql13"},
      {{10, 11}, "orasql10"},
      {{8, 14}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.present));
    ScratchDirectory home_parent;
    // Each case gets its own home. This guard is declared after the directory, so the variable is
    // restored before the directory goes away.
    ScopedVariable home("ORACLE_HOME", platform::JoinPath(home_parent.root(), "oracle").c_str());
    for (int number : c.present) {
      home_parent.WriteFile("oracle/BIN/orasql" + std::to_string(number) + ".dll",
                            "orasql" + std::to_string(number));
    }
    // This file makes sure the BIN folder exists even when no numbered file does, so the empty
    // case tests a missing file and not a missing folder.
    home_parent.WriteFile("oracle/BIN/readme.txt", "client");
    // The expected text is turned into a std::string because comparing two character pointers
    // would compare addresses.
    EXPECT_EQ(PrepareOrasqlFile(GetOracleHome()), std::string(c.expected) != "");
    EXPECT_EQ(home_parent.ReadFile("oracle/BIN/orasql10.dll"), c.expected);
    // The source stays.
    for (int number : c.present) {
      EXPECT_TRUE(home_parent.Exists("oracle/BIN/orasql" + std::to_string(number) + ".dll"));
    }
  }
}

TEST_F(DbClientOracleClient, NoHomeCopiesNothing) {
  EXPECT_FALSE(PrepareOrasqlFile(""));
}

TEST_F(DbClientOracleClient, ClientVersionIsTheNineCharactersFromTheBlank) {
  struct Case {
    const char* output;
    bool found;
    const char* version;
  };
  const Case cases[] = {
      {"SQL*Plus: Release 10.2.0.1.0 - Production\n", true, "10.2.0.1"},
      {"SQL*Plus: Release 11.2.0.4.0 Production\r\n", true, "11.2.0.4"},
      {"SQL*Plus: Release 9.2.0 ", true, "9.2.0"},
      {"SQL*Plus: Release", false, ""},
      {"sqlplus: command not found", true, "not foun"},
      {"", false, ""},
      {"0123456789", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // The old value shows that the output is emptied when no version is found.
    std::string version = "stale";
    EXPECT_EQ(ClientVersionFromOutput(c.output, &version), c.found);
    EXPECT_EQ(version, c.version);
  }
}

TEST_F(DbClientOracleClient, ServerVersionIsItsFirstEightCharacters) {
  // The ten characters are cut to eight, which drops the last ".0"; a shorter value such as "9.2"
  // is kept whole.
  EXPECT_EQ(ServerVersionFromValue("10.2.0.1.0"), "10.2.0.1");
  EXPECT_EQ(ServerVersionFromValue("9.2"), "9.2");
  EXPECT_EQ(TrimBlanks(" \t9.2.0 \r\n"), "9.2.0");
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace dbclienttest
