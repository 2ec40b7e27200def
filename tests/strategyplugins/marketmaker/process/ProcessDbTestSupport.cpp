/*
 * Gives process tests a scratch trading database with a connected client, plus helpers that write
 * orders and read rows back. The helpers work beside the client: each call opens its own SQLite
 * connection on the database file and closes it again. The insert helpers build a statement and
 * pass it to the common execute step, and the option lookup goes through the one-column query.
 */
#include "ProcessDbTestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "common/ResultCodes.h"

namespace processtest {

const char kDatabaseNow[] = "2026-01-05 10:00:00";

// Set in the constructor, so the fixed time is in place before SetUp installs and connects the
// client.
ProcessDbTest::ProcessDbTest() : now_("VEXA_QRYDLL_NOW", kDatabaseNow) {}

void ProcessDbTest::SetUp() {
  DbClientTest::SetUp();
  // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
  // here. The assertion on the client likewise stops before a null pointer is used.
  if (HasFatalFailure()) return;
  ASSERT_NE(nullptr, client_ = InstallDemoDayClient());
  // Connected before a test arms a fault, as by the strategy's queries
  // earlier in a real cycle.
  ASSERT_EQ(kResultOk, client_->ConnectOnFirstUse());
}

void ProcessDbTest::TearDown() {
  DbClientTest::TearDown();
  std::string why;
  EXPECT_TRUE(testhost_.Clean(&why)) << why;
}

void ProcessDbTest::Exec(const std::string& sql) {
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error, not a new empty database. The assertion
  // ends only this helper; the calling test runs on.
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(SQLITE_OK, rc) << (error != nullptr ? error : "") << "\n" << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// Values are joined into the SQL as they are, so code, market and status must not contain a single
// quote. The code fills both code columns.
void ProcessDbTest::InsertOrder(const OrderRow& row) {
  Exec("insert into tentrusts (l_entrust_serial_no, l_batch_serial_no, l_date, l_entrust_time, "
       "vc_inter_code, vc_report_code, c_market_no, l_basecombi_id, l_operator_no, "
       "c_entrust_direction, en_entrust_price, l_entrust_amount, c_entrust_status) values (" +
       std::to_string(row.serial) + ", " + std::to_string(row.batch) + ", " +
       std::to_string(kTradingDay) + ", " + std::to_string(row.time) + ", '" + row.code + "', '" +
       row.code + "', '" + row.market + "', " + std::to_string(row.combi) + ", " +
       std::to_string(row.operator_no) + ", 'V', 0.05, 1, '" + row.status + "')");
}

// The time 95000 is 09:50:00, ten minutes before the fixture's database clock.
void ProcessDbTest::InsertCombiOrder(const CombiOrderRow& row) {
  Exec("insert into tentrustscombi (l_entrust_serial_no, l_report_serial_no, l_date, "
       "l_entrust_time, vc_inter_code, vc_report_code, c_market_no, l_basecombi_id, "
       "l_operator_no, c_buy_direction, en_buy_price, l_buy_amount, c_sale_direction, "
       "en_sale_price, l_sale_amount, c_entrust_status) values (" +
       std::to_string(row.serial) + ", " + std::to_string(row.report_serial) + ", " +
       std::to_string(kTradingDay) + ", 95000, '" + row.code + "', '" + row.code + "', '" +
       row.market + "', " + std::to_string(row.combi) + ", 1, 'V', 0.05, 1, 'X', 0.06, 1, '2')");
}

std::vector<std::string> ProcessDbTest::Column(const std::string& sql) {
  std::vector<std::string> values;
  sqlite3* db = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr)) << sql;
  // A failed prepare leaves the statement null and is not fatal here, so the loop tests for it;
  // finalize accepts null.
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    // Copied at once, as SQLite's text pointer is valid only until the next step. A NULL value
    // reads as an empty string.
    values.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return values;
}

std::vector<std::string> ProcessDbTest::SchemeOptions(int scheme) {
  return Column("select vc_inter_code from tcl_optstkschemadetail where l_schema_id = " +
                std::to_string(scheme) + " order by vc_inter_code");
}

std::vector<Event> ProcessDbTest::Events() const {
  std::vector<Event> events;
  for (const dbclienttest::HostEntry& entry : host_->entries()) {
    // The handle is checked here because Event has no field for it and later comparisons could not
    // see it.
    EXPECT_EQ(kHandle, entry.handle);
    events.push_back(Event{entry.type, entry.title, entry.message});
  }
  return events;
}

}  // namespace processtest
