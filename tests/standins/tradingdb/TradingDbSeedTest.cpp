// vexa-seed: its options, and the demo day it builds, read through the real
// query library with the trading system's own statements.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FileModes.h"
#include "crypto/PasswordCipher.h"
#include "platform/child_process.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "qrydll/LoadedQrydll.h"
#include "standins/tradingdb/CatalogueStatements.h"
#include "tradingdb/SeedOptions.h"

namespace {

using qrydll_test::FetchRows;
using qrydll_test::ScopedVariable;
using Rows = std::vector<std::vector<std::string>>;

// The privileged account's password "Dba#2026" under the default key.
const char kPrivilegedCipher[] = "F01ACAE1F99B6816F832A2A5577013C7";
// Must stay the plain text of kPrivilegedCipher; FixedCipherDeciphersToTheTestPassword checks the
// pair, and the logon tests use one form or the other.
const char kPrivilegedPlain[] = "Dba#2026";

struct SeedRun {
  int exit_code = -1;
  std::string output;
};

// Runs the seeding program as a child process, which inherits the environment of the test: that is
// how passwords and the VEXA_QRYDLL_NOW clock reach it. A failed start is an EXPECT, because the
// fatal assertions of GoogleTest cannot be used in a function that returns a value.
SeedRun RunSeed(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {VEXA_SEED_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  SeedRun run;
  EXPECT_TRUE(platform::RunAndCaptureOutput(argv, 1 << 16, &run.output, &run.exit_code));
  return run;
}

// The variable through which the tests hand vexa-seed the limited account's
// password.
const char kSeedPasswordVariable[] = "VEXA_TEST_SEED_PASSWORD";

// Besides building the list it sets the password variable named in it, and leaves it set, so the
// call has to come before the program is started.
std::vector<std::string> DemoArguments(const std::string& path) {
  platform::WriteEnvironmentVariable(kSeedPasswordVariable, "Limited#1");
  return {"--db", path, "--date", "20261222", "--user", "vexa", "--password-env", kSeedPasswordVariable,
          "--privileged-user", "dba", "--privileged-password-cipher", kPrivilegedCipher};
}

// Every row of `table` as text, read straight from the file.
std::string Dump(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  std::string dump;
  // Read-only mode keeps a missing file from being created. A missing file, or a table that cannot
  // be read, gives an empty dump instead of a failure, so callers have to allow for that.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    // Sorting by the first two columns makes dumps of two files comparable row by row. It needs a
    // table with at least two columns, and the name goes into the SQL as it is.
    const std::string sql = "select * from " + table + " order by 1, 2";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
          // SQLite returns a null pointer for an SQL NULL, which must not be appended as a string.
          // Each value ends with a bar and each row with a line break, as in "20270315|Vexa
          // demo|".
          const unsigned char* text = sqlite3_column_text(statement, i);
          dump += text ? reinterpret_cast<const char*>(text) : "NULL";
          dump += '|';
        }
        dump += '\n';
      }
    }
    // Has to come before sqlite3_close, which refuses to close while a statement is open;
    // finalizing the null pointer left by a failed prepare does nothing.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return dump;
}

TEST(TradingDbSeedOptions, ReadsTheCommandLine) {
  ScopedVariable password(kSeedPasswordVariable, "p");
  // The date is a real leap day; 20230229 in the refused list is its counterpart that does not
  // exist. The count of 14 passed below has to match this array.
  const char* const argv[] = {"vexa-seed", "--db", "x.db", "--date", "20240229", "--user", "u",
                              "--password-env", kSeedPasswordVariable, "--privileged-user", "dba",
                              "--privileged-password-cipher", "ABC", "--replace"};
  tradingdb::SeedOptions options;
  bool help = false;
  ASSERT_TRUE(tradingdb::ParseSeedArguments(14, argv, &options, &help).ok());
  EXPECT_EQ(options.db_path, "x.db");
  EXPECT_EQ(options.trading_day, 20240229);
  EXPECT_EQ(options.user, "u");
  EXPECT_EQ(options.password, "p");
  EXPECT_EQ(options.privileged_password_cipher, "ABC");
  EXPECT_TRUE(options.replace);

  // Covers a missing database path, an option without its value, a day that does not exist or is
  // written with dashes, an account without a password and a password without an account.
  const std::vector<std::vector<const char*>> refused = {
      {"vexa-seed"},
      {"vexa-seed", "--db"},
      {"vexa-seed", "--db", "x.db", "--date", "20230229"},
      {"vexa-seed", "--db", "x.db", "--date", "2026-12-22"},
      {"vexa-seed", "--db", "x.db", "--user", "u"},
      {"vexa-seed", "--db", "x.db", "--privileged-user", "dba"},
      {"vexa-seed", "--db", "x.db", "--privileged-password-env", kSeedPasswordVariable},
      // Passwords are never taken from the command line.
      {"vexa-seed", "--db", "x.db", "--user", "u", "--password", "p"},
      {"vexa-seed", "--db", "x.db", "--privileged-user", "dba", "--privileged-password", "p"},
      // A named variable that is not set.
      {"vexa-seed", "--db", "x.db", "--user", "u", "--password-env", "VEXA_TEST_UNSET_VARIABLE"},
      {"vexa-seed", "--db", "x.db", "--colour", "red"},
  };
  for (const auto& args : refused) {
    EXPECT_FALSE(tradingdb::ParseSeedArguments(static_cast<int>(args.size()), args.data(),
                                               &options, &help)
                     .ok())
        << args.size();
  }
  // Help succeeds without --db, which the first refused entry shows to be required otherwise.
  const char* const help_argv[] = {"vexa-seed", "--help"};
  EXPECT_TRUE(tradingdb::ParseSeedArguments(2, help_argv, &options, &help).ok());
  EXPECT_TRUE(help);
}

class TradingDbSeed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(qrydll_test::Qrydll().error, "");
    // The file is only named here. The demo arguments lack --replace, so seeding with them works
    // only while no demo.db is in the folder yet.
    path_ = platform::JoinPath(qrydll_test::ScratchFolder(), "demo.db");
  }
  std::string path_;
};

TEST_F(TradingDbSeed, FixedCipherDeciphersToTheTestPassword) {
  std::string plain;
  ASSERT_TRUE(DecryptPassword(kPrivilegedCipher, DefaultPasswordKey(), &plain));
  EXPECT_EQ(plain, kPrivilegedPlain);
}

// Follows a client from logon to work: the limited account reads the privileged account's cipher,
// the cipher is deciphered to a password, and that password opens the second connection, on which
// the trading statements then run.
TEST_F(TradingDbSeed, DemoDayServesTheClientsLogonAndEveryStatement) {
  SeedRun run = RunSeed(DemoArguments(path_));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("trading day 20261222"), std::string::npos) << run.output;

  // The client's logon: limited account, version, privileged account.
  std::string error;
  int limited = qrydll_test::Connect(path_, "vexa", "Limited#1", &error);
  ASSERT_GE(limited, 0) << error;
  EXPECT_EQ(FetchRows(limited, catalogue::kServerVersion), (Rows{{"10.2.0.1.0"}}));
  Rows privileged = FetchRows(limited, catalogue::kPrivilegedUser);
  ASSERT_EQ(privileged.size(), 1u);
  EXPECT_EQ(privileged[0], (std::vector<std::string>{"dba", kPrivilegedCipher}));
  std::string password;
  ASSERT_TRUE(DecryptPassword(privileged[0][1], DefaultPasswordKey(), &password));
  qrydll_test::Qrydll().disConnectDb(limited);
  int context = qrydll_test::Connect(path_, privileged[0][0], password, &error);
  ASSERT_GE(context, 0) << error;

  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 09:30:10");
  struct Scheme {
    const char* id;
    const char* combi;
    const char* market;
  };
  const Scheme schemes[] = {{"101", "1001", "1"}, {"102", "1001", "1"}, {"103", "1001", "1"},
                            {"201", "1002", "2"}, {"202", "1002", "2"}, {"203", "1002", "2"},
                            {"701", "1007", "7"}, {"702", "1007", "7"}, {"703", "1007", "7"},
                            {"704", "1007", "7"}};
  for (const Scheme& scheme : schemes) {
    const std::map<std::string, std::string> values = {
        {"{scheme}", scheme.id}, {"{combi}", scheme.combi}, {"{interval}", "10"}};
    Rows options = FetchRows(context, catalogue::FillStatement(catalogue::kGetOptionInfo, values));
    ASSERT_EQ(options.size(), 20u) << scheme.id;
    // The set folds the 20 rows into their distinct month numbers, so each scheme must have
    // exactly two, 1 and 2.
    std::set<std::string> months;
    for (const auto& row : options) {
      EXPECT_EQ(row[2], scheme.market);
      months.insert(row[8]);
    }
    EXPECT_EQ(months, (std::set<std::string>{"1", "2"})) << scheme.id;
    EXPECT_EQ(FetchRows(context, catalogue::FillStatement(catalogue::kGetQuoteList, values)).size(),
              20u);
    EXPECT_EQ(FetchRows(context, catalogue::FillStatement(catalogue::kGetOptionUnitEx, values)).size(),
              2u);
    // The rows of the three time-out statements are not compared; the statements are simply run
    // against the seeded tables for each scheme.
    FetchRows(context, catalogue::FillStatement(catalogue::kGetOutTimeRecord, values));
    FetchRows(context, catalogue::FillStatement(catalogue::kGetSzOutTimeRecord, values));
    FetchRows(context, catalogue::FillStatement(catalogue::kGetSiOutTimeRecord, values));
  }
  // The 09:30:00 request is ten seconds old; the 09:31:00 one not yet made
  // counts as well (it is before its time plus twenty seconds).
  EXPECT_EQ(FetchRows(context, catalogue::FillStatement(catalogue::kGetRequestQuote,
                                                        {{"{scheme}", "704"}}))
                .size(),
            2u);
  EXPECT_EQ(FetchRows(context, catalogue::FillStatement(catalogue::kTargetPrice,
                                                        {{"{target}", "510050"}})),
            (Rows{{"2.5"}}));
  std::string block_error;
  EXPECT_EQ(qrydll_test::Execute(context, catalogue::UpdateOptRunStatus("0", "101", ""),
                                 &block_error),
            0)
      << block_error;
  // Reads the requested instruments back from the database instead of fixing their names here. The
  // size check protects the two indexes used in the next call.
  Rows instruments = FetchRows(context, "select instrumentid from tfutureoptionquote order by 1");
  ASSERT_EQ(instruments.size(), 2u);
  EXPECT_EQ(qrydll_test::Execute(
                context, catalogue::ReplyFlagBlock({instruments[0][0], instruments[1][0]}),
                &block_error),
            0)
      << block_error;
  EXPECT_EQ(FetchRows(context, catalogue::FillStatement(catalogue::kGetRequestQuote,
                                                        {{"{scheme}", "704"}})),
            (Rows{}));
  EXPECT_EQ(FetchRows(context, "select count(*) from tcl_optstkschemadetail "
                               "where l_schema_id = 101 and c_open_flag = '1'"),
            (Rows{{"0"}}));
  qrydll_test::Qrydll().disConnectDb(context);
}

TEST_F(TradingDbSeed, SameDayGivesTheSameData) {
  const std::string other = path_ + ".again";
  ASSERT_EQ(RunSeed(DemoArguments(path_)).exit_code, 0);
  ASSERT_EQ(RunSeed(DemoArguments(other)).exit_code, 0);
  for (const char* table : {"tstockinfo", "toptionproperty", "tcl_optstkschema",
                            "tcl_optstkschemadetail", "tunitstock", "tmarketquote",
                            "tfutureoptionquote", "pvuserpassword"}) {
    const std::string dump = Dump(path_, table);
    // Two unreadable tables would both dump as empty text and compare equal, so an empty dump is
    // refused first.
    EXPECT_FALSE(dump.empty()) << table;
    EXPECT_EQ(dump, Dump(other, table)) << table;
  }
  // Passwords are stored as salted hashes, never as themselves.
  const std::string accounts = Dump(path_, "vexa_db_account");
  EXPECT_EQ(accounts.find("Limited#1"), std::string::npos);
  EXPECT_EQ(accounts.find(kPrivilegedPlain), std::string::npos);
  // Two empty dumps would be equal, so this also fails if the account table could not be read, in
  // which case the two searches above would prove nothing.
  EXPECT_NE(accounts, Dump(other, "vexa_db_account"));  // fresh salts
}

TEST_F(TradingDbSeed, ExistingFileIsKeptUnlessReplaced) {
  { std::ofstream(path_) << "precious"; }
  SeedRun refused = RunSeed(DemoArguments(path_));
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.output.find("exists"), std::string::npos) << refused.output;
  std::ifstream kept(path_);
  std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "precious");
  std::vector<std::string> replace = DemoArguments(path_);
  replace.push_back("--replace");
  ASSERT_EQ(0, ::chmod(path_.c_str(), 0644));
  EXPECT_EQ(RunSeed(replace).exit_code, 0);
  EXPECT_NE(Dump(path_, "tsysteminfo").find("20261222"), std::string::npos);
  // The day holds the account hashes and the privileged cipher text.
  EXPECT_EQ(0600, testsupport::PermissionBits(path_));
}

TEST_F(TradingDbSeed, TradingDayDefaultsToTheDatabaseClock) {
  // No --date is given, so the day 20270315 has to come from this variable, which the child
  // process inherits.
  ScopedVariable now("VEXA_QRYDLL_NOW", "2027-03-15 09:00:00");
  ScopedVariable privileged("VEXA_TEST_SEED_PRIVILEGED", kPrivilegedPlain);
  SeedRun run = RunSeed({"--db", path_, "--privileged-user", "dba", "--privileged-password-env",
                         "VEXA_TEST_SEED_PRIVILEGED"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("no limited account"), std::string::npos);
  EXPECT_EQ(Dump(path_, "tsysteminfo"), "20270315|Vexa demo|\n");
  // The plain password was enciphered with the default key.
  EXPECT_EQ(Dump(path_, "pvuserpassword"), std::string("5|dba|") + kPrivilegedCipher + "|\n");
  std::string error;
  int context = qrydll_test::Connect(path_, "dba", kPrivilegedPlain, &error);
  EXPECT_GE(context, 0) << error;
  qrydll_test::Qrydll().disConnectDb(context);
}

TEST_F(TradingDbSeed, BadArgumentsExitWithUsage) {
  SeedRun run = RunSeed({"--db", path_, "--date", "20261301"});
  // Two exit codes are told apart: 2 with the usage text for a command line that is refused, and 1
  // for a cipher the program cannot use or, in the test above, an existing file. Neither failure
  // here may leave a file behind.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("usage: vexa-seed"), std::string::npos);
  EXPECT_FALSE(platform::FileExists(path_));
  run = RunSeed({"--db", path_, "--privileged-user", "dba", "--privileged-password-cipher", "XYZ"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(platform::FileExists(path_));
}

}  // namespace
