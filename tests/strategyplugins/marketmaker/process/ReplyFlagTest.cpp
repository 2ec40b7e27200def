// Marking answered quote requests after an order step of the quote-request
// strategy: the keys come from a real order reply, the block runs through
// the database client on the seeded demo day's two open quote requests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrderTestSupport.h"
#include "ProcessDbTestSupport.h"
#include "ProcessTestSupport.h"
#include "common/ResultCodes.h"
#include "hostapi/HostFunctions.h"
#include "message/HostMessage.h"
#include "process/ContinueProcess.h"
#include "process/ProcessTexts.h"
#include "strategy/StrategyRecords.h"

namespace {

using processtest::ResultLine;

class ReplyFlagTest : public processtest::ProcessDbTest {
 protected:
  void SetUp() override {
    ProcessDbTest::SetUp();
    if (HasFatalFailure()) return;
    requests_ = Column("select instrumentid from tfutureoptionquote order by l_serial_no");
    ASSERT_EQ(2u, requests_.size());
    param_ = processtest::MakeBaseParam(4, "7", 0, 30);
    param_.szSchemaId = "704";
    param_.szCombiId = "1007";
    param_.iRespMinAmount = 5;
    process_.SetHostObjects(testhost_.service(), kHandle, &param_);
    // Running numbers 1 and 2 answer the two requests with enough on both
    // sides; 3 has too small a buy.
    first_.vc_report_code = requests_[0];
    second_.vc_report_code = requests_[1];
    small_.vc_report_code = requests_[0];
    for (EntrustInfo* entry : {&first_, &second_}) {
      entry->iBuyAmount = 5;
      entry->iSaleAmount = 6;
    }
    small_.iBuyAmount = 4;
    small_.iSaleAmount = 50;
    index_ = {{1, &first_}, {2, &second_}, {3, &small_}};
  }

  // The answered keys as the futures reply handling records them.
  void ReceiveKeys(const std::vector<int>& keys) {
    std::vector<std::string> lines;
    for (int key : keys) lines.push_back(ResultLine("B1", "S" + std::to_string(key), 0, 0, "", key));
    hostapi::IMessage* reply = testhost_.service()->NewMessage(hostapi::kPluginMessageKind);
    static_cast<host::HostMessage*>(reply)->SetReply(
        processtest::OrderAnswer("ErrCode", 0, "ErrMsg", "", lines).reply);
    EXPECT_EQ(kResultOk, process_.ParseSiEntrustReply(reply));
    reply->ReleaseBuffer(reply->TakeBuffer());
    reply->Destroy();
  }

  std::vector<std::string> Flags() {
    return Column("select c_reply_flag from tfutureoptionquote order by l_serial_no");
  }

  // The records whose text contains `part`.
  int Records(const std::string& part) const {
    int count = 0;
    for (const std::string& record : host_->records()) count += record.find(part) != std::string::npos;
    return count;
  }

  std::string Update(const std::string& code) const {
    return "update tfutureoptionquote t set t.c_reply_flag = '1' where t.instrumentid = '" + code +
           "';";
  }

  std::vector<std::string> requests_;
  BaseParam param_;
  CContinueProcess process_;
  EntrustInfo first_, second_, small_;
  EntrustSequenceMap index_;
};

TEST_F(ReplyFlagTest, QualifyingRequestsAreMarkedInKeyOrderInOneBlock) {
  ReceiveKeys({2, 3, 1});
  ASSERT_EQ(std::list<int>({2, 3, 1}), process_.reply_keys());
  process_.UpdateReplyFlag(index_);
  EXPECT_EQ(std::vector<std::string>({"1", "1"}), Flags());
  EXPECT_TRUE(process_.reply_keys().empty());
  const std::string block = "begin " + Update(requests_[1]) + Update(requests_[0]) + "commit; end;";
  EXPECT_EQ(1, Records("DEBUG CContinueProcess::UpdateReplyFlag  sql = " + block +
                       " - .\\ContinueProcess.cpp:223\n"));
}

TEST_F(ReplyFlagTest, NothingQualifiesSoNothingRunsAndTheKeysAreEmptied) {
  ReceiveKeys({3});
  process_.UpdateReplyFlag(index_);
  EXPECT_EQ(std::vector<std::string>({"0", "0"}), Flags());
  EXPECT_TRUE(process_.reply_keys().empty());
  EXPECT_EQ(0, Records(kTextReplyFlagSql));
}

TEST_F(ReplyFlagTest, KeyWithoutAQuoteRequestIsSkippedWithAWarning) {
  ReceiveKeys({9, 1});
  process_.UpdateReplyFlag(index_);
  EXPECT_EQ(std::vector<std::string>({"1", "0"}), Flags());
  EXPECT_EQ(1, Records(std::string("WARN  ") + kTextReplyKeyUnknown + "9 - "));
}

TEST_F(ReplyFlagTest, FailedBlockIsLoggedAndChangesNothing) {
  ReceiveKeys({1, 2});
  ArmFault(dbclienttest::kFaultExecute, 1, -942);
  process_.UpdateReplyFlag(index_);
  EXPECT_EQ(std::vector<std::string>({"0", "0"}), Flags());
  EXPECT_TRUE(process_.reply_keys().empty());
  EXPECT_EQ(1, Records(std::string("ERROR ") + kTextReplyFlagFailed + "ORA-00942"));
  EXPECT_EQ(1, Records(".\\ContinueProcess.cpp:228\n"));
}

// The process has no quote-request strategy yet: its own index is empty,
// so every key is reported and nothing is marked.
TEST_F(ReplyFlagTest, ProcessWithoutTheQuoteRequestStrategyMarksNothing) {
  ReceiveKeys({1, 2});
  process_.UpdateReplyFlag();
  EXPECT_EQ(std::vector<std::string>({"0", "0"}), Flags());
  EXPECT_TRUE(process_.reply_keys().empty());
  EXPECT_EQ(2, Records(kTextReplyKeyUnknown));
}

}  // namespace
