/*
 * Builds the demo trading day that the tests share: a seeded SQLite database in a scratch folder
 * and a market-data server process started from it. A global gtest environment sets the day up
 * before the tests and publishes it through Get(), which gives null outside that span. The order
 * in SetUp matters, because the instrument list is built from the seeded database and the server
 * is started with that list. Tests then query rows, move the database clock, restart the server
 * and register back-end services on the same database file.
 */
#include "TradingDay.h"

#include <sqlite3.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "InstrumentList.h"
#include "backend/BackendSettings.h"
#include "backend/TradingServices.h"
#include "hostapi/HostFunctions.h"
#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "pricing/PricingSettings.h"
#include "pricing/TheoreticalPriceService.h"
#include "service/ServiceRegistry.h"
#include "SeedAccounts.h"
#include "tradingdb/DemoDay.h"

namespace plugintest {
namespace {

using seedaccounts::kLimitedPassword;
using seedaccounts::kLimitedUser;
using seedaccounts::kPrivilegedPassword;
using seedaccounts::kPrivilegedUser;
const char kInstrumentFile[] = "instruments.txt";
// Every network wait of the client library is bounded by this.
const char kClientTimeoutVariable[] = "WTUX_TIMEOUT_MS";
const char kClientTimeoutMs[] = "5000";

// The slot doesn't own the day, which lives in the environment object. Being a local static, it is
// initialized on first use, whatever the order of the other globals.
TradingDay*& Current() {
  static TradingDay* day = nullptr;
  return day;
}

// Takes seconds since midnight: 34200 gives 34200 / 3600 = 9, 570 % 60 = 30 and 34200 % 60 = 0,
// hence "09:30:00".
std::string TimeOfDay(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

class TradingDayEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    // A failed assertion returns from here, so Current() stays null and Get() hands out no
    // half-built day.
    ASSERT_TRUE(day_.SetUp(&error)) << error;
    Current() = &day_;
  }
  void TearDown() override {
    // Cleared first, so that Get() can't return a day being dismantled.
    Current() = nullptr;
    day_.TearDown();
  }

 private:
  TradingDay day_;
};

::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TradingDayEnvironment());

}  // namespace

TradingDay* TradingDay::Get() { return Current(); }

bool TradingDay::SetUp(std::string* error) {
  // The plug-in's loads of the query library and of the Tuxedo client by
  // their bare names find these (references kept until the process ends).
  static platform::LibraryHandle qrydll = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
  static platform::LibraryHandle tuxedo = platform::LoadLibraryFile(WTUXWS32_LIBRARY_PATH);
  if (qrydll == nullptr || tuxedo == nullptr) {
    *error = "the query library or the Tuxedo client: " + platform::LastLibraryError();
    return false;
  }
  platform::RemoveEnvironmentVariable("ORACLE_HOME");
  platform::WriteEnvironmentVariable(kClientTimeoutVariable, kClientTimeoutMs);
  SetDatabaseTime(kOpeningSeconds);
  folder_.reset(new ScratchDirectory());
  database_ = folder_->Path("trading.db");
  tradingdb::SeedOptions options;
  options.db_path = database_;
  options.trading_day = kTradingDate;
  options.user = kLimitedUser;
  options.password = kLimitedPassword;
  options.privileged_user = kPrivilegedUser;
  options.privileged_password = kPrivilegedPassword;
  options.replace = true;
  std::string summary;
  const qrydll::Outcome seeded = tradingdb::SeedDemoDay(options, &summary);
  if (!seeded.ok()) {
    *error = "seeding: " + seeded.message;
    return false;
  }
  // The session opens: nothing is being quoted yet, and the day's quote
  // requests arrive now.
  Exec("update tcl_optstkreportdetail set c_quote_now = '0'");
  // Date and time equal what SetDatabaseTime wrote above, so the requests arrive exactly at the
  // database clock's present moment.
  Exec("update tfutureoptionquote set tradingday = '2026-01-05', forquotetime = '" +
       TimeOfDay(kOpeningSeconds) + "', c_reply_flag = '0'");
  std::string instruments;
  int optionCount = 0;
  if (!sim::BuildInstrumentList(database_, &instruments, &optionCount, error)) return false;
  folder_->WriteFile(kInstrumentFile, instruments);
  if (!StartMarketData()) {
    *error = "the market-data server did not start: " + server_->output();
    return false;
  }
  return true;
}

void TradingDay::StopMarketData() {
  // Does nothing without a running server, so a test may stop it and TearDown can still call this.
  if (server_ && server_->running()) server_->Stop();
}

bool TradingDay::StartMarketData(const std::vector<std::string>& extra) {
  std::vector<std::string> options = {"--instruments", folder_->Path(kInstrumentFile), "--seed",
                                      "7"};
  options.insert(options.end(), extra.begin(), extra.end());
  server_.reset(new MdServerProcess());
  // A restart asks for the port of the last successful start, so the address ConfigSections has
  // already given out still holds. A failed start leaves port_ as it was.
  if (!server_->Start(options, port_)) return false;
  port_ = server_->port();
  return true;
}

void TradingDay::TearDown() {
  StopMarketData();
  // The folder goes after the server, which was started with a file in it.
  folder_.reset();
}

// Uses port_ as it is at the call, so the server must have started before. The plug-in gets the
// limited user, not the privileged one.
std::string TradingDay::ConfigSections() const {
  return "  <db>\n    <dbname>" + database_ + "</dbname>\n    <username>" + kLimitedUser +
         "</username>\n    <password>" + kLimitedPassword +
         "</password>\n    <encryptkey></encryptkey>\n  </db>\n"
         "  <KxAppServer>\n    <TuxedoIp>127.0.0.1:" + std::to_string(port_) +
         "</TuxedoIp>\n    <TuxedoPassword>" + MdServerProcess::kPassword +
         "</TuxedoPassword>\n  </KxAppServer>\n";
}

// The day is fixed, so seconds must stay below 86400 to form a valid time.
void TradingDay::SetDatabaseTime(int seconds) {
  platform::WriteEnvironmentVariable("VEXA_QRYDLL_NOW", "2026-01-05 " + TimeOfDay(seconds));
}

// Each call opens its own read-only connection. An SQL error is recorded as a test failure and the
// rows read so far are returned.
std::vector<std::vector<std::string>> TradingDay::Rows(const std::string& sql) const {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << database_;
    // SQLite usually hands out a connection even when opening fails, and it must be closed too.
    sqlite3_close(db);
    return rows;
  }
  // Waits up to five seconds for a lock held by another connection instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  } else {
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        // SQL NULL becomes an empty string, so callers can't tell the two apart.
        row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
    // The loop also ends on an error; only SQLITE_DONE means the result is complete.
    if (step != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  }
  // Must precede the close, which refuses while a statement is open. After a failed prepare the
  // statement is null, which finalize accepts.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

void TradingDay::Exec(const std::string& sql) const {
  sqlite3* db = nullptr;
  char* message = nullptr;
  if (sqlite3_open(database_.c_str(), &db) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << database_;
  } else {
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "");
    }
  }
  // Still null unless sqlite3_exec reported an error; freeing null is harmless.
  sqlite3_free(message);
  sqlite3_close(db);
}

bool TradingDay::RegisterBackEnd(host::ServiceRegistry* registry) const {
  host::BackendSettings trading;
  trading.database = database_;
  if (!host::RegisterTradingServices(trading, registry)) return false;
  host::PricingSettings pricing;
  pricing.database = database_;
  registry->Register(
      hostapi::kFunctionTheoreticalPrice,
      host::CreateTheoreticalPriceService(
          host::kPricingSettingsFile,
          [](const std::string& line) { ADD_FAILURE() << "pricing: " << line; }, pricing));
  return true;
}

int TradingDay::LastEntrustSerial() const {
  // An empty table gives 0, so "greater than this serial" then selects every later order. No rows
  // at all means the query failed, which Rows has already recorded.
  const auto rows = Rows("select coalesce(max(l_entrust_serial_no), 0) from tentrusts");
  return rows.empty() ? 0 : std::stoi(rows[0][0]);
}

}  // namespace plugintest
