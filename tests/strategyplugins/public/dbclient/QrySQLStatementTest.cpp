// Statements on a connected client: Fetch, Execute, the re-link on a
// communication error.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DbClientTestSupport.h"
#include "common/ResultCodes.h"
#include "dbclient/DbClientMessages.h"
#include "dbclient/QrySQL.h"
#include "pvlog/LogService.h"
#include "recordset/RecordSet.h"

namespace dbclienttest {
namespace {

const char kTradingDayStatement[] = "select l_init_date from tsysteminfo";

// SetUp completes Connect before a test arms a fault. Armed earlier, the fault would be used up by
// the lookups that Connect makes itself.
class DbClientStatement : public DbClientTest {
 protected:
  void SetUp() override {
    DbClientTest::SetUp();
    SeedDatabase();
    WriteConfig(kLimitedPassword, "");
    client_.reset(new CQrySQL(QrydllFileName(), ConfigPath()));
    ASSERT_EQ(client_->InitImpProcs(), kResultOk);
    ASSERT_EQ(client_->Connect(), kResultOk);
  }

  static std::string FirstValue(const std::string& document) {
    CRecordSet set;
    // The marker differs from every expected value, so an unreadable document shows up as a plain
    // mismatch.
    if (set.LoadFromXml(document.c_str()) != kResultOk) return "<not a document>";
    return CRecordSet::AsString(set.FieldByIndex(0));
  }

  std::unique_ptr<CQrySQL> client_;
};

TEST_F(DbClientStatement, FetchGivesTheResultDocument) {
  std::string out;
  ASSERT_EQ(client_->Fetch(kTradingDayStatement, &out), kResultOk);
  EXPECT_EQ(FirstValue(out), "20260105");
  EXPECT_EQ(CountLegacy(kMsgCommunicationError), 0);
}

TEST_F(DbClientStatement, EveryCommunicationErrorRelinksOnceAndRetries) {
  for (int code : {-28500, -3114, -3113, -1012, -28}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(IsCommunicationError(code));
    const int relinks = CountLegacy(kMsgRelinked);
    // One armed failure hits the first attempt, so the retry after the re-link succeeds.
    ArmFault(kFaultFetch, 1, code);
    std::string out;
    ASSERT_EQ(client_->Fetch(kTradingDayStatement, &out), kResultOk);
    EXPECT_EQ(FirstValue(out), "20260105");
    EXPECT_EQ(CountLegacy(kMsgRelinked) - relinks, 1);
  }
  EXPECT_TRUE(HasLegacy(kPVLogLevelDebug, kMsgCommunicationError));
  EXPECT_EQ(CountLegacy(kMsgCommunicationError), 5);
}

TEST_F(DbClientStatement, OtherErrorsAreReturnedAtOnce) {
  std::string out;
  EXPECT_EQ(client_->Fetch("select * from tno_such_table", &out), kResultFailed);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this code.
  EXPECT_EQ(out.rfind("ORA-00942", 0), 0u) << out;
  EXPECT_FALSE(IsCommunicationError(-942));
  EXPECT_EQ(CountLegacy(kMsgCommunicationError), 0);
  EXPECT_EQ(CountLegacy(kMsgRelinked), 0);
}

TEST_F(DbClientStatement, ASecondFailureIsNotRetriedAgain) {
  // One failure is for the first attempt and one for the retry. The second is returned without
  // another re-link, so both counts stay at 1.
  ArmFault(kFaultFetch, 2, -3113);
  std::string out;
  EXPECT_EQ(client_->Fetch(kTradingDayStatement, &out), kResultFailed);
  EXPECT_EQ(out.rfind("ORA-03113", 0), 0u) << out;
  EXPECT_EQ(CountLegacy(kMsgRelinked), 1);
  EXPECT_EQ(CountLegacy(kMsgCommunicationError), 1);
  // The armed failures are used up: the next statement runs.
  EXPECT_EQ(client_->Fetch(kTradingDayStatement, &out), kResultOk);
}

TEST_F(DbClientStatement, FailedRelinkKeepsTheFirstMessage) {
  ArmFault(kFaultFetch, 1, -3114);
  ArmFault(kFaultRelink, 1, -12541);
  std::string out;
  EXPECT_EQ(client_->Fetch(kTradingDayStatement, &out), kResultFailed);
  // The caller gets the error of the statement, while the reason for the failed re-link goes to
  // the log.
  EXPECT_EQ(out.rfind("ORA-03114", 0), 0u) << out;
  EXPECT_EQ(CountLegacy(" 重试后仍然无法连接到数据库,错误信息：ORA-12541"), 1);
  EXPECT_EQ(CountLegacy(kMsgRelinked), 0);
}

TEST_F(DbClientStatement, ExecuteRunsAndRetriesLikeFetch) {
  std::string out = "untouched";
  EXPECT_EQ(client_->Execute("update tsysteminfo set vc_system_name = 'desk'", &out), kResultOk);
  ArmFault(kFaultExecute, 1, -3113);
  EXPECT_EQ(client_->Execute("update tsysteminfo set vc_system_name = 'desk 2'", &out),
            kResultOk);
  EXPECT_EQ(CountLegacy(kMsgRelinked), 1);
  // Reading the value back proves that the retried update took effect.
  ASSERT_EQ(client_->Fetch("select vc_system_name from tsysteminfo", &out), kResultOk);
  EXPECT_EQ(FirstValue(out), "desk 2");
}

TEST_F(DbClientStatement, ExecuteReturnsTheLibrarysCodeAndMessage) {
  std::string out;
  // Execute passes on the library's own code, here -942, where Fetch gives kResultFailed for the
  // same kind of error.
  EXPECT_EQ(client_->Execute("update tno_such_table set a = 1", &out), -942);
  EXPECT_EQ(out.rfind("ORA-00942", 0), 0u) << out;
  ArmFault(kFaultExecute, 2, -3113);
  EXPECT_EQ(client_->Execute("update tsysteminfo set vc_system_name = 'x'", &out), -3113);
  EXPECT_EQ(out.rfind("ORA-03113", 0), 0u) << out;
  EXPECT_EQ(CountLegacy(kMsgRelinked), 1);
}

}  // namespace
}  // namespace dbclienttest
