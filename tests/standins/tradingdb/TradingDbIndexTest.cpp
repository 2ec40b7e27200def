// The trading schema's indexes serve the statements that run every cycle:
// SQLite's plan for each time-out statement, as the query library rewrites
// it, reaches the orders through the live-order index, and the order
// numbers the host's services take come from indexes, never by reading the
// whole day's orders.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "qrydll/CivilTime.h"
#include "qrydll/DialectRewriter.h"
#include "qrydll/OracleFunctions.h"
#include "standins/tradingdb/CatalogueStatements.h"
#include "tradingdb/TradingSchema.h"

namespace {

// SQLite's query plan of `sql`, one detail per line.
std::string QueryPlan(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  const std::string explain = "explain query plan " + sql;
  if (sqlite3_prepare_v2(db, explain.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    return std::string("prepare failed: ") + sqlite3_errmsg(db);
  }
  std::string plan;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
    plan += '\n';
  }
  sqlite3_finalize(statement);
  return plan;
}

class TradingDbIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    ASSERT_TRUE(tradingdb::CreateTradingSchema(db_).ok());
    ASSERT_TRUE(qrydll::RegisterOracleFunctions(db_, &now_).ok());
  }
  void TearDown() override { sqlite3_close(db_); }

  sqlite3* db_ = nullptr;
  qrydll::CivilTime now_;
};

TEST_F(TradingDbIndex, TimeOutStatementsFindOrdersThroughTheLiveOrderIndex) {
  const char* const statements[] = {catalogue::kGetOutTimeRecord, catalogue::kGetSzOutTimeRecord,
                                    catalogue::kGetSiOutTimeRecord};
  for (const char* oracle : statements) {
    std::string sqlite;
    ASSERT_TRUE(qrydll::RewriteOracleStatement(
                    catalogue::FillStatement(
                        oracle, {{"{interval}", "30"}, {"{combi}", "1002"}, {"{scheme}", "202"}}),
                    &sqlite)
                    .ok());
    const std::string plan = QueryPlan(db_, sqlite);
    EXPECT_NE(plan.find("SEARCH t USING INDEX tentrusts_live (c_entrust_status=? AND "
                        "l_basecombi_id=? AND c_market_no=?)"),
              std::string::npos)
        << plan;
    EXPECT_EQ(plan.find("SCAN t"), std::string::npos) << plan;
  }
}

// Each order the host's order service books takes the next serial, batch
// and report numbers: the largest so far of each comes from an index, not
// from reading the day's orders.
TEST_F(TradingDbIndex, LargestOrderNumbersComeFromIndexes) {
  struct Case {
    const char* sql;
    const char* plan;
  };
  const Case cases[] = {
      {"select max(l_entrust_serial_no) from tentrusts", "SEARCH tentrusts"},
      {"select max(l_batch_serial_no) from tentrusts", "SEARCH tentrusts USING COVERING INDEX tentrusts_batch"},
      {"select max(l_report_serial_no) from tentrusts", "SEARCH tentrusts USING COVERING INDEX tentrusts_report"},
      {"select max(l_report_serial_no) from tentrustscombi",
       "SEARCH tentrustscombi USING COVERING INDEX tentrustscombi_report"},
      {"select l_entrust_serial_no from tentrustscombi where l_report_serial_no = 7 and "
       "c_market_no = '2'",
       "INDEX tentrustscombi_report (l_report_serial_no=? AND c_market_no=?)"},
  };
  for (const Case& c : cases) {
    const std::string plan = QueryPlan(db_, c.sql);
    EXPECT_NE(plan.find(c.plan), std::string::npos) << c.sql << "\n" << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << c.sql << "\n" << plan;
  }
}

}  // namespace
