// The run's database: seeded with the run's accounts, its session opened
// for the run's schemes, or copied from the user's file without touching it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sqlite3.h>

#include <string>

#include "InstrumentList.h"
#include "RunDatabase.h"
#include "RunSecrets.h"
#include "SqliteFile.h"
#include "crypto/PasswordCipher.h"
#include "feed/Instrument.h"
#include "qrydll/AccountTable.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Seeds a trading database in a new temporary folder for each test, then checks what opening a
// session, listing the instruments and copying the file make of it. SetUp makes the secrets before
// it seeds, because the seeding stores accounts built from them. Text reads single values from
// whichever file path_ names at that moment. Since no database is shared, a test may change its
// own without disturbing the next one.
class SimulatorRunDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = simtest::NewTempFolder("rundb");
    path_ = folder_ + "/trading.db";
    std::string error, summary;
    ASSERT_TRUE(sim::MakeRunSecrets(&secrets_, &error)) << error;
    ASSERT_TRUE(sim::SeedRunDatabase(path_, secrets_, &summary, &error)) << error;
    // Later tests build on this number: 20 cleared and 40 kept quote flags, and 60 options in the
    // instrument list.
    EXPECT_NE(std::string::npos, summary.find("60 options")) << summary;
  }

  // Returns the first column of the result. The callback overwrites value for each row, so the
  // queries here are written to give one row; with no row, or after a failed query, the result is
  // empty.
  std::string Text(const std::string& sql) {
    sim::SqliteFile db;
    std::string error, value;
    EXPECT_TRUE(db.Open(path_, false, &error)) << error;
    EXPECT_TRUE(db.Run(sql, {}, [&](sqlite3_stmt* row) { value = sim::SqliteFile::Text(row, 0); },
                       &error))
        << error;
    return value;
  }

  std::string folder_;
  std::string path_;
  sim::RunSecrets secrets_;
};

TEST_F(SimulatorRunDatabase, TheRunsAccountsOpenTheDatabase) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  EXPECT_TRUE(qrydll::VerifyAccount(db, secrets_.limited_user, secrets_.limited_password, nullptr).ok());
  EXPECT_TRUE(
      qrydll::VerifyAccount(db, secrets_.privileged_user, secrets_.privileged_password, nullptr).ok());
  // A wrong password has to fail, or the two checks above would also pass for a function that
  // accepts anything.
  EXPECT_FALSE(qrydll::VerifyAccount(db, secrets_.limited_user, "wrong", nullptr).ok());
  sqlite3_close(db);
  std::string plain;
  // The privileged password must be recoverable, not just verifiable: the stored cipher text is
  // decrypted with this run's key and compared with the password itself.
  ASSERT_TRUE(DecryptPassword(Text("select vc_password from pvuserpassword where l_user_type = 5"),
                              secrets_.cipher_key, &plain));
  EXPECT_EQ(secrets_.privileged_password, plain);
}

TEST_F(SimulatorRunDatabase, OpeningTheSessionClearsTheRunsQuoteFlagsAndPlansTheRequests) {
  sim::SessionOpening opening;
  opening.scheme_ids = {102};
  opening.first_request_s = 2;
  opening.request_spacing_s = 10;
  // Both instruments are read before the session is opened, because opening it empties the request
  // table and the planned requests could no longer be compared with their source.
  const std::string first = Text("select instrumentid from tfutureoptionquote where l_serial_no = 1");
  const std::string second = Text("select instrumentid from tfutureoptionquote where l_serial_no = 2");
  std::vector<sim::PlannedRequest> planned;
  std::string summary, error;
  ASSERT_TRUE(sim::OpenTradingSession(path_, opening, &planned, &summary, &error)) << error;
  EXPECT_NE(std::string::npos, summary.find("20 option quote flags")) << summary;
  // Just the 20 flags of scheme 102 are cleared; the other 40 of the 60 keep their value, since
  // their schemes are not in the opening.
  EXPECT_EQ("20", Text("select count(*) from tcl_optstkreportdetail where c_quote_now = '0'"));
  EXPECT_EQ("40", Text("select count(*) from tcl_optstkreportdetail where c_quote_now = '1'"));
  // The requests wait for their arrival, ten seconds apart: none is in
  // the table before it arrives, so none can be answered early.
  EXPECT_EQ("0", Text("select count(*) from tfutureoptionquote"));
  ASSERT_EQ(2u, planned.size());
  EXPECT_EQ(first, planned[0].instrument_id);
  // A request is due at the first delay plus its index times the spacing: 2 s + 0 x 10 s = 2000
  // ms, and for the next one 2 s + 1 x 10 s = 12000 ms.
  EXPECT_EQ(2000, planned[0].after_ms);
  EXPECT_EQ(second, planned[1].instrument_id);
  EXPECT_EQ(12000, planned[1].after_ms);
  EXPECT_NE(std::string::npos, summary.find("arrive during the run at +2 s, +12 s")) << summary;
}

TEST_F(SimulatorRunDatabase, TheFeedListsEveryOptionOfTheDay) {
  std::string text, error;
  int count = 0;
  ASSERT_TRUE(sim::BuildInstrumentList(path_, &text, &count, &error)) << error;
  // The count covers the options alone, while the parsed list below also holds their underlyings.
  EXPECT_EQ(60, count);
  std::vector<mdserver::Instrument> instruments;
  ASSERT_TRUE(mdserver::ParseInstrumentList(text, &instruments, &error)) << error << "\n" << text;
  EXPECT_EQ(63u, instruments.size());  // three underlyings
  int days_checked = 0;
  for (const mdserver::Instrument& instrument : instruments) {
    if (instrument.kind == mdserver::InstrumentKind::kUnderlying) continue;
    EXPECT_GE(instrument.days_to_expiry, 1);
    EXPECT_LE(instrument.days_to_expiry, 80);
    ++days_checked;
  }
  // Shows that the loop really tested the options: if they had been read as underlyings, it would
  // have skipped them and passed without checking a single expiry.
  EXPECT_EQ(60, days_checked);
}

TEST_F(SimulatorRunDatabase, ACopyGetsTheRunsAccountsAndTheOriginalStaysAsItWas) {
  const std::string before = simtest::ReadFile(path_);
  // The copy gets secrets of its own, different from those SetUp seeded the source with. The
  // logins below can therefore succeed only if the copy's accounts were really replaced.
  sim::RunSecrets other;
  std::string error;
  ASSERT_TRUE(sim::MakeRunSecrets(&other, &error)) << error;
  const std::string copy = folder_ + "/copy.db";
  ASSERT_TRUE(sim::CopyOwnDatabase(path_, copy, other, &error)) << error;
  EXPECT_EQ(before, simtest::ReadFile(path_));
  // Both hold the accounts' hashes and the privileged cipher text.
  for (const std::string& file : {path_, copy}) {
    struct stat info;
    ASSERT_EQ(0, ::stat(file.c_str(), &info));
    // The mask drops the file type from the mode and leaves the permission bits: read and write
    // for the owner, nothing for anyone else.
    EXPECT_EQ(0600u, info.st_mode & 0777u) << file;
  }

  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  EXPECT_TRUE(qrydll::VerifyAccount(db, other.limited_user, other.limited_password, nullptr).ok());
  EXPECT_TRUE(qrydll::VerifyAccount(db, other.privileged_user, other.privileged_password, nullptr).ok());
  sqlite3_close(db);
  // Text follows path_, so from here on its queries read the copy. The comparison with the source
  // file has to come before this line.
  path_ = copy;
  // One privileged row means that the account was replaced rather than added beside the old one,
  // and the 60 options show that the trading data came along.
  EXPECT_EQ("1", Text("select count(*) from pvuserpassword where l_user_type = 5"));
  EXPECT_EQ("60", Text("select count(*) from toptionproperty"));
}

TEST_F(SimulatorRunDatabase, AFileThatIsNoTradingDatabaseIsRefused) {
  const std::string other = folder_ + "/other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(other.c_str(), &db));
  // The table makes this a valid SQLite file, so the refusal must come from what the database
  // holds and not from a failure to open it.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "create table t (x)", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  std::string error;
  EXPECT_FALSE(sim::CopyOwnDatabase(other, folder_ + "/copy.db", secrets_, &error));
  EXPECT_NE(std::string::npos, error.find("is not a trading database")) << error;
  // The second call uses another target name, so nothing the first call may have left at copy.db
  // can influence its result.
  EXPECT_FALSE(sim::CopyOwnDatabase(folder_ + "/missing.db", folder_ + "/copy2.db", secrets_, &error));
  EXPECT_NE(std::string::npos, error.find("no database")) << error;
}

}  // namespace
