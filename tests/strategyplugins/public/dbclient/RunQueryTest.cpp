// The query wrapper and the record set's query through the client.
#include "dbclient/RunQuery.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DbClientTestSupport.h"
#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QrySQL.h"
#include "dbclient/RecordSetQuery.h"
#include "pvlog/LogService.h"
#include "recordset/RecordSet.h"

namespace dbclienttest {
namespace {

// Sends statements through RunQuery, QueryRecordSet and the record set's own Query, all of which
// share one process-wide client. The first RunQuery connects that client, and later calls reuse
// the outcome whether it was good or bad. A failure is reported to the host as an entry for the
// given handle and as an error record, while the rows already in the set stay in place. Most tests
// install their own client before the first query, because that query is the one that connects.
const char kTradingDayStatement[] = "select l_init_date from tsysteminfo";
const char kRejectedStatement[] = "select * from tno_such_table";

// Installs a bound, unconnected client of the fixture's configuration in
// place of the process-wide one.
class DbClientRunQuery : public DbClientTest {
 protected:
  // The assignment inside the assertion keeps the pointer for later checks. A null ends only this
  // helper, not the calling test.
  void InstallClient() { ASSERT_NE(nullptr, client_ = InstallProcessClient()); }

  CQrySQL* client_ = nullptr;
  // Passed by address to RunQuery; the same 7 is expected back in the host entry.
  int handle_ = 7;
};

TEST_F(DbClientRunQuery, FirstCallConnectsAndLoadsTheSet) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  InstallClient();
  CRecordSet set;
  ASSERT_EQ(RunQuery(&set, &handle_, kTradingDayStatement), kResultOk);
  ASSERT_EQ(set.RowCount(), 1u);
  EXPECT_EQ(CRecordSet::AsInt(set.FieldByName("l_init_date")), 20260105);
  EXPECT_GE(client_->context(), 0);
  // One connection logs two attempts, the limited account and then the privileged one.
  EXPECT_EQ(CountLegacy(kMsgConnecting), 2);
  EXPECT_TRUE(host_->entries().empty());
  EXPECT_TRUE(host_->error_records().empty());

  // Later calls do not connect again.
  ASSERT_EQ(RunQuery(&set, &handle_, "select vc_inter_code from tstockinfo"), kResultOk);
  EXPECT_GT(set.RowCount(), 1u);
  EXPECT_EQ(CountLegacy(kMsgConnecting), 2);
}

TEST_F(DbClientRunQuery, RejectedStatementIsReportedOnceAndLeavesTheSet) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  InstallClient();
  CRecordSet set;
  ASSERT_EQ(RunQuery(&set, &handle_, kTradingDayStatement), kResultOk);
  // Moves the cursor past the single row, to 2, so that the check below can tell an untouched set
  // from one that was loaded again.
  set.Next();

  EXPECT_EQ(RunQuery(&set, &handle_, kRejectedStatement), kResultFailed);
  const std::vector<HostEntry> entries = host_->entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].handle, 7);
  EXPECT_EQ(entries[0].type, '3');
  EXPECT_EQ(entries[0].title, "查询出错");
  EXPECT_EQ(entries[0].message, "查询出现错误，请查看日志");
  const std::vector<std::string> errors = host_->error_records();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(std::string("查询出错，sql = ") + kRejectedStatement), std::string::npos)
      << errors[0];
  // The set keeps its rows and its cursor.
  EXPECT_EQ(set.RowCount(), 1u);
  EXPECT_EQ(set.Cursor(), 2u);
  // The library's reason is traced.
  EXPECT_EQ(CountLegacy("[CRecordSet::Query]查询失败:ORA-00942"), 1);
  EXPECT_EQ(CountLegacy(kMsgCommunicationError), 0);
}

TEST_F(DbClientRunQuery, AFailedFirstConnectIsNotRepeated) {
  SeedDatabase();
  WriteConfig("Wrong#Pass", "");
  InstallClient();
  CRecordSet set;
  EXPECT_EQ(RunQuery(&set, &handle_, kTradingDayStatement), kResultFailed);
  EXPECT_EQ(RunQuery(&set, &handle_, kTradingDayStatement), kResultFailed);
  // The second RunQuery does not log in again, although a direct call of Connect would. Both calls
  // are still reported to the host, hence two entries and two error records.
  EXPECT_EQ(CountLegacy(kMsgConnecting), 1);
  EXPECT_EQ(host_->entries().size(), 2u);
  EXPECT_EQ(host_->error_records().size(), 2u);
  EXPECT_EQ(set.Cursor(), 0u);
  ExpectNoSecretLogged({"Wrong#Pass"});
}

TEST_F(DbClientRunQuery, TasksOnSeveralThreadsConnectOnce) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  InstallClient();
  constexpr int kThreads = 4;
  // Each thread writes only the element of its own index, and the arrays are read after all
  // threads have been joined, so no lock is needed.
  int results[kThreads];
  unsigned rows[kThreads];
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing it. The arrays can be
    // captured by reference since they outlive the joined threads.
    threads.emplace_back([this, i, &results, &rows] {
      CRecordSet set;
      int handle = 100 + i;
      results[i] = RunQuery(&set, &handle, kTradingDayStatement);
      rows[i] = set.RowCount();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], kResultOk);
    EXPECT_EQ(rows[i], 1u);
  }
  // Two attempts are one connection. If each of the four threads had connected for itself, there
  // would be eight.
  EXPECT_EQ(CountLegacy(kMsgConnecting), 2);
}

TEST_F(DbClientRunQuery, NullArgumentsFailWithoutACrash) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  InstallClient();
  EXPECT_EQ(RunQuery(nullptr, &handle_, kTradingDayStatement), kResultFailed);
  EXPECT_EQ(host_->entries().size(), 1u);
  CRecordSet set;
  // Without a handle no host entry can be addressed, so their number stays at 1, but the error
  // record is still written and brings that count to 2.
  EXPECT_EQ(RunQuery(&set, nullptr, kRejectedStatement), kResultFailed);
  EXPECT_EQ(host_->entries().size(), 1u);
  EXPECT_EQ(host_->error_records().size(), 2u);
  EXPECT_EQ(QueryRecordSet(nullptr, &set, kTradingDayStatement), kResultFailed);
}

TEST_F(DbClientRunQuery, TheProcessWideClientReadsTheCurrentDirectory) {
  SeedDatabase();
  WriteConfig(kLimitedPassword, "");
  // No client is installed here, so the queries use the one that GetQrySQL supplies, and two calls
  // must give the same pointer.
  CQrySQL* client = GetQrySQL();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(GetQrySQL(), client);
  EXPECT_TRUE(client->bound());
  CRecordSet set;
  ASSERT_EQ(RunQuery(&set, &handle_, kTradingDayStatement), kResultOk);
  EXPECT_EQ(CRecordSet::AsInt(set.FieldByIndex(0)), 20260105);
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, "从配置文件读取数据库配置:" + ConfigPath()));
  ASSERT_EQ(QueryRecordSet(&set, "select count(*) n from tstockinfo"), kResultOk);
  // The column is named n in the statement and read as "N" here and as "n" below: field names are
  // found regardless of case.
  EXPECT_GT(CRecordSet::AsInt(set.FieldByName("N")), 0);

  // The set's own Query goes through the same client; a failed statement
  // leaves the loaded rows in place.
  CRecordSet queried;
  ASSERT_EQ(queried.Query("select count(*) n from tstockinfo"), kResultOk);
  EXPECT_EQ(CRecordSet::AsInt(queried.FieldByName("n")), CRecordSet::AsInt(set.FieldByName("N")));
  EXPECT_EQ(queried.Query("select nothing from no_such_table"), kResultFailed);
  EXPECT_EQ(queried.RowCount(), 1u);
  // A null statement is refused with the ordinary failure code.
  EXPECT_EQ(queried.Query(nullptr), kResultFailed);
}

}  // namespace
}  // namespace dbclienttest
