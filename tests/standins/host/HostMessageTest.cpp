// The host's message objects, reply readers and service interface, used
// through the interfaces a plug-in sees.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hostapi/IServiceInterface.h"
#include "message/MessageResults.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "service/HostResults.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"

namespace {

using hostapi::IMessage;
using hostapi::IReplyReader;

// Both numbers get a service in the fixture's constructor. Tests that need an answer of their own
// register it under 1 or 2, so these two keep their meaning throughout.
constexpr int kRecordedFunction = 5000;
constexpr int kFailingFunction = 5014;
constexpr int kServiceFailure = 77;

// Keeps what it was called with and answers with `answer`.
class RecordingService final : public host::BackendService {
 public:
  // An empty `answer` is allowed and leaves the reply untouched; `result` defaults to 0, which the
  // tests read as success.
  explicit RecordingService(std::function<void(host::PacketWriter*)> answer, int result = 0)
      : answer_(std::move(answer)), result_(result) {}

  // Copies the call and the request before answering, so a test can inspect them after
  // InvokeService has returned. Nothing here locks the two vectors, so the concurrent test counts
  // on Handle calls coming one at a time.
  int Handle(const host::ServiceCall& call, const host::Packet& request,
             host::PacketWriter* reply) override {
    calls.push_back(call);
    requests.push_back(request);
    // Calling an empty std::function would throw, so a service built with nullptr skips this step
    // and writes nothing, not even Begin.
    if (answer_) answer_(reply);
    // The result comes after the answer is written, so a failing service still leaves a filled
    // reply behind for the host to drop.
    return result_;
  }

  std::vector<host::ServiceCall> calls;
  std::vector<host::Packet> requests;

 private:
  std::function<void(host::PacketWriter*)> answer_;
  int result_;
};

// Writes one dataset of three columns and two rows. Many tests compare against these exact values,
// so a change here changes what they must expect.
void WriteOrderReply(host::PacketWriter* reply) {
  reply->Begin();
  reply->DeclareColumn("ErrCode", 'I', 255, 4);
  reply->DeclareColumn("ErrMsg", 'S', 255, 4);
  reply->DeclareColumn("dPrice", 'D', 255, 4);
  reply->PutInteger(0);
  reply->PutText("委托成功");
  reply->PutDouble(1.25);
  // Values fill the columns in order. With three columns the fourth value opens the second row,
  // which becomes -3, "second", 0.5.
  reply->PutInteger(-3);
  reply->PutText("second");
  reply->PutDouble(0.5);
  reply->Finish();
}

// Releases `message` as a plug-in must: TakeBuffer, ReleaseBuffer with that
// pointer, then Destroy.  Returns Destroy's result.
int Release(IMessage* message) {
  // The argument is evaluated first, so the buffer is taken before it is released. The result of
  // ReleaseBuffer is dropped; a refused release shows up in the misuse count instead.
  message->ReleaseBuffer(message->TakeBuffer());
  return message->Destroy();
}

class HostMessageTest : public ::testing::Test {
 protected:
  // The service gets pointers to the registry and the misuse report, so both are declared before
  // it: they are built earlier and destroyed later.
  HostMessageTest() : service_(&registry_, &misuse_) {
    auto recorder = std::make_unique<RecordingService>(WriteOrderReply);
    // The raw pointer has to be taken before the move, which leaves `recorder` empty. The registry
    // owns the service from then on, and recorder_ only looks at it.
    recorder_ = recorder.get();
    registry_.Register(kRecordedFunction, std::move(recorder));
    registry_.Register(kFailingFunction,
                       std::make_unique<RecordingService>(WriteOrderReply, kServiceFailure));
  }

  // Tests make their calls through this interface, as a plug-in would, and use service_ directly
  // only for the ledger counts.
  hostapi::IServiceInterface* plugin_view() { return &service_; }

  // A request with one empty, finished dataset.
  IMessage* EmptyRequest() {
    IMessage* request = plugin_view()->NewMessage(hostapi::kPluginMessageKind);
    request->StartRequest();
    request->FinishRequest();
    return request;
  }

  // Asks 5000 for its reply and returns the reader over it.
  IReplyReader* OrderReply() {
    // Neither message is released here, because the caller still reads through the returned
    // reader. A test that uses this helper therefore cannot also expect an empty ledger.
    IMessage* request = EmptyRequest();
    IMessage* reply = plugin_view()->NewMessage(hostapi::kPluginMessageKind);
    // An ASSERT would return without a value, which does not compile in a function that returns a
    // pointer, so this is an EXPECT.
    EXPECT_EQ(0, plugin_view()->InvokeService(request, reply, kRecordedFunction, 20000));
    return reply->OpenReply();
  }

  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_;
  RecordingService* recorder_ = nullptr;
};

// Sends two datasets through the host and compares what the service was given, field by field. The
// first dataset is opened by StartRequest itself and the second by StartDataset.
TEST_F(HostMessageTest, ServiceReceivesTheRequestsDatasetsColumnsAndRowsExactly) {
  IMessage* request = plugin_view()->NewMessage(hostapi::kPluginMessageKind);
  IMessage* reply = plugin_view()->NewMessage(hostapi::kPluginMessageKind);
  request->StartRequest();
  request->DeclareColumn("vc_code", 'S', 255, 4);
  request->DeclareColumn("l_amount", 'I', 10, 0);
  request->DeclareColumn("en_price", 'D', 18, 3);
  request->PutText("10000001");
  request->PutInteger(5);
  request->PutDouble(0.125);
  request->PutText("10000002");  // the value after the last column: row 2
  request->PutInteger(-7);
  request->PutDouble(2.0);
  // Called when the second row is complete, at six values for three columns. The new dataset
  // starts without columns, so it declares its own.
  request->StartDataset("EntrustDetail", 9);
  request->DeclareColumn("vc_direction", 'S', 255, 4);
  // With a single column each value is a whole row: "V" becomes row 0 and "X" row 1.
  request->PutText("V");
  request->PutText("X");
  request->FinishRequest();

  EXPECT_EQ(0, plugin_view()->InvokeService(request, reply, kRecordedFunction, 20000));

  ASSERT_EQ(1u, recorder_->calls.size());
  EXPECT_EQ(kRecordedFunction, recorder_->calls[0].function);
  EXPECT_EQ(20000, recorder_->calls[0].timeout_ms);
  // Handle adds to both vectors in one go, so the check that there is one call also covers this
  // index.
  const host::Packet& got = recorder_->requests[0];
  ASSERT_EQ(2u, got.datasets.size());
  const host::Dataset& first = got.datasets[0];
  ASSERT_EQ(3u, first.columns.size());
  EXPECT_EQ("l_amount", first.columns[1].name);
  EXPECT_EQ('I', first.columns[1].type);
  EXPECT_EQ(10, first.columns[1].width);
  EXPECT_EQ(0, first.columns[1].scale);
  EXPECT_EQ('D', first.columns[2].type);
  EXPECT_EQ(3, first.columns[2].scale);
  ASSERT_EQ(2u, first.rows.size());
  EXPECT_EQ(host::Value(std::string("10000001")), first.rows[0][0]);
  EXPECT_EQ(host::Value(5), first.rows[0][1]);
  EXPECT_EQ(host::Value(0.125), first.rows[0][2]);
  EXPECT_EQ(host::Value(std::string("10000002")), first.rows[1][0]);
  EXPECT_EQ(host::Value(-7), first.rows[1][1]);
  EXPECT_EQ(host::Value(2.0), first.rows[1][2]);
  const host::Dataset& second = got.datasets[1];
  EXPECT_EQ("EntrustDetail", second.name);
  EXPECT_EQ(9, second.code);
  ASSERT_EQ(2u, second.rows.size());
  EXPECT_EQ(host::Value(std::string("X")), second.rows[1][0]);
  EXPECT_EQ(0, misuse_.count());
}

// The reader starts on row 0. The first NextRow moves to row 1 and the second moves behind it, and
// only then does AtEnd turn to 1.
TEST_F(HostMessageTest, ReaderWalksTheFirstDatasetFromItsFirstRow) {
  IReplyReader* reader = OrderReply();
  EXPECT_EQ(0, reader->AtEnd());
  EXPECT_EQ(0, reader->ReadInteger("ErrCode"));
  EXPECT_STREQ("委托成功", reader->ReadText("ErrMsg"));
  EXPECT_DOUBLE_EQ(1.25, reader->ReadDouble("dPrice"));
  // SelectColumn answers 1 for a column that exists and 0 for one that does not. Asking for a
  // missing name is no misuse, as the final count shows.
  EXPECT_EQ(1, reader->SelectColumn("ErrMsg"));
  EXPECT_EQ(0, reader->SelectColumn("EntrustMsg"));
  EXPECT_EQ(0, reader->NextRow());
  EXPECT_EQ(0, reader->AtEnd());
  EXPECT_EQ(-3, reader->ReadInteger("ErrCode"));
  EXPECT_STREQ("second", reader->ReadText("ErrMsg"));
  // Stepping off the last row still succeeds with 0. It is a further step from there that counts
  // as misuse, which the NextRowPastTheEnd case covers.
  EXPECT_EQ(0, reader->NextRow());
  EXPECT_EQ(1, reader->AtEnd());
  EXPECT_EQ(0, misuse_.count());
}

TEST_F(HostMessageTest, ValuesReadAcrossTypesAndMissingColumnsReadEmpty) {
  IReplyReader* reader = OrderReply();
  EXPECT_STREQ("0", reader->ReadText("ErrCode"));
  // A double reads as text with its column's scale as decimals.
  EXPECT_STREQ("1.2500", reader->ReadText("dPrice"));
  // Reading a double as an integer drops the fraction, so 1.25 gives 1.
  EXPECT_EQ(1, reader->ReadInteger("dPrice"));
  EXPECT_DOUBLE_EQ(0.0, reader->ReadDouble("ErrCode"));
  // A name that is not in the dataset gives "", 0 or 0.0 according to the method, and is not
  // reported. A null name, in contrast, is a bad use.
  EXPECT_STREQ("", reader->ReadText("no_such_column"));
  EXPECT_EQ(0, reader->ReadInteger("no_such_column"));
  EXPECT_DOUBLE_EQ(0.0, reader->ReadDouble("no_such_column"));
  EXPECT_EQ(0, misuse_.count());
}

TEST_F(HostMessageTest, ColumnsTheLastRowLacksReadEmpty) {
  registry_.Register(1, std::make_unique<RecordingService>([](host::PacketWriter* reply) {
    reply->Begin();
    reply->DeclareColumn("a", 'S', 255, 4);
    reply->DeclareColumn("b", 'I', 255, 4);
    reply->DeclareColumn("c", 'D', 255, 4);
    // One value for three columns and no Finish: the row stays short, so "b" and "c" have no value
    // in it. The host still accepts the reply, whereas FinishRequest refuses a request with such a
    // row.
    reply->PutText("only a");
  }));
  IMessage* reply = plugin_view()->NewMessage(2);
  ASSERT_EQ(0, plugin_view()->InvokeService(EmptyRequest(), reply, 1, 5000));
  IReplyReader* reader = reply->OpenReply();
  EXPECT_STREQ("only a", reader->ReadText("a"));
  EXPECT_STREQ("", reader->ReadText("b"));
  EXPECT_EQ(0, reader->ReadInteger("b"));
  EXPECT_DOUBLE_EQ(0.0, reader->ReadDouble("c"));
}

// An order reply of 20,000 options carries 40,000 result columns: every one
// is found by its name, a repeated name is refused and leaves the first in
// place, and a dataset whose columns were filled in directly is searched.
TEST_F(HostMessageTest, ColumnsAreFoundByNameAmongTensOfThousands) {
  // The names run from EntrustMsg0 to EntrustMsg39999, which makes EntrustMsg40000 the first one
  // that must not be found.
  constexpr int kLines = 40000;
  int repeated = -1;
  // The lambda captures `repeated` by reference while the registry outlives the test body, so the
  // function may only be invoked inside this test.
  registry_.Register(1, std::make_unique<RecordingService>([&](host::PacketWriter* reply) {
    reply->Begin();
    reply->DeclareColumn("ErrCode", 'I', 255, 4);
    for (int i = 0; i < kLines; ++i) {
      reply->DeclareColumn(("EntrustMsg" + std::to_string(i)).c_str(), 'S', 255, 4);
    }
    // The refused column must not be added. The dataset then has 40,001 columns, and the one
    // integer and 40,000 texts that follow fill exactly one row; an extra column would leave that
    // row short.
    repeated = reply->DeclareColumn("EntrustMsg7", 'I', 255, 4);
    reply->PutInteger(0);
    for (int i = 0; i < kLines; ++i) reply->PutText(("line " + std::to_string(i)).c_str());
    reply->Finish();
  }));
  IMessage* request = EmptyRequest();
  IMessage* reply = plugin_view()->NewMessage(2);
  ASSERT_EQ(0, plugin_view()->InvokeService(request, reply, 1, 5000));
  EXPECT_EQ(host::kMessageDuplicateColumn, repeated);
  IReplyReader* reader = reply->OpenReply();
  EXPECT_EQ(0, reader->ReadInteger("ErrCode"));
  // Runs from the last column to the first. ASSERT stops at the first wrong text, so a broken
  // lookup does not print thousands of failures.
  for (int i = kLines - 1; i >= 0; --i) {
    const std::string name = "EntrustMsg" + std::to_string(i);
    ASSERT_EQ("line " + std::to_string(i), reader->ReadText(name.c_str())) << name;
  }
  EXPECT_STREQ("", reader->ReadText("EntrustMsg40000"));
  EXPECT_EQ(1, reader->SelectColumn("EntrustMsg39999"));
  // Column names are matched with their case, so the lower-case spelling is not found.
  EXPECT_EQ(0, reader->SelectColumn("entrustmsg0"));
  EXPECT_EQ(0, Release(reply));
  EXPECT_EQ(0, Release(request));
  EXPECT_EQ(0, misuse_.count());

  host::Dataset direct;
  // Filling `columns` directly goes around AddColumn, so "a" can stand there twice. FindColumn
  // must answer with the first, index 0, and not with index 2.
  direct.columns = {{"a", 'S', 255, 4}, {"b", 'S', 255, 4}, {"a", 'I', 255, 4}};
  EXPECT_EQ(0, direct.FindColumn("a"));
  EXPECT_EQ(1, direct.FindColumn("b"));
  EXPECT_EQ(-1, direct.FindColumn("c"));
  // A column added after a direct fill takes the next index, 3, and must be found along with those
  // that never went through AddColumn.
  direct.AddColumn({"c", 'D', 255, 4});
  EXPECT_EQ(3, direct.FindColumn("c"));
  host::Dataset indexed;
  // Repeating "x" through AddColumn must not move the lookup: it still answers 0, the place of the
  // first.
  for (const char* name : {"x", "y", "x"}) indexed.AddColumn({name, 'S', 255, 4});
  EXPECT_EQ(0, indexed.FindColumn("x"));
  EXPECT_EQ(1, indexed.FindColumn("y"));
}

TEST_F(HostMessageTest, ReplyWithoutRowsIsAtEndAtOnce) {
  registry_.Register(1, std::make_unique<RecordingService>([](host::PacketWriter* reply) {
    reply->Begin();
    reply->DeclareColumn("a", 'S', 255, 4);
  }));
  // The nullptr gives a service that writes nothing at all, while function 1 declares a column but
  // puts no value. The loop expects both replies to be at their end from the start.
  registry_.Register(2, std::make_unique<RecordingService>(nullptr));
  for (int function : {1, 2}) {
    IMessage* reply = plugin_view()->NewMessage(2);
    ASSERT_EQ(0, plugin_view()->InvokeService(EmptyRequest(), reply, function, 5000));
    EXPECT_EQ(1, reply->OpenReply()->AtEnd()) << "function " << function;
  }
}

TEST_F(HostMessageTest, TextsOfTwoReadersDoNotDisturbEachOther) {
  IReplyReader* first = OrderReply();
  IReplyReader* second = OrderReply();
  ASSERT_NE(first, second);
  // The pointer is held while the other reader moves on and reads the same column. If the readers
  // shared one text buffer, it would now show "second".
  const char* text = first->ReadText("ErrMsg");
  second->NextRow();
  EXPECT_STREQ("second", second->ReadText("ErrMsg"));
  EXPECT_STREQ("委托成功", text);
}

TEST_F(HostMessageTest, UnknownFunctionFailsAndTheReplyHoldsNothing) {
  // No service is registered under 4242. After the failed call OpenReply must still return a
  // reader, which is at its end.
  IMessage* reply = plugin_view()->NewMessage(2);
  EXPECT_EQ(host::kHostUnknownFunction,
            plugin_view()->InvokeService(EmptyRequest(), reply, 4242, 5000));
  EXPECT_EQ(1, reply->OpenReply()->AtEnd());
}

TEST_F(HostMessageTest, ServiceFailureReachesThePluginUnchanged) {
  // This service writes the full two-row reply before it returns 77. The result must come through
  // as it is, and the rows must not.
  IMessage* reply = plugin_view()->NewMessage(2);
  EXPECT_EQ(kServiceFailure,
            plugin_view()->InvokeService(EmptyRequest(), reply, kFailingFunction, 5000));
  // The failed service's answer is not left in the reply.
  EXPECT_EQ(1, reply->OpenReply()->AtEnd());
}

TEST_F(HostMessageTest, InjectedFaultFailsTheChosenCallOnly) {
  // The second argument picks the call, counted from 1, and the third is the result it fails with.
  // Here the second call fails with -61.
  ASSERT_TRUE(registry_.InjectFault(kRecordedFunction, 2, -61));
  // A fault with result 0 would look like success, so it is refused. The results below show that
  // the fault set before it still stands.
  EXPECT_FALSE(registry_.InjectFault(kRecordedFunction, 1, 0));
  std::vector<int> results;
  for (int i = 0; i < 3; ++i) {
    IMessage* reply = plugin_view()->NewMessage(2);
    results.push_back(plugin_view()->InvokeService(EmptyRequest(), reply, kRecordedFunction,
                                                   20000));
    // Index 1 is the second call, the one with the fault; its reply must hold no rows.
    if (i == 1) {
      EXPECT_EQ(1, reply->OpenReply()->AtEnd());
    }
  }
  // The outer parentheses are needed because the commas inside the braces would otherwise split
  // the macro's arguments.
  EXPECT_EQ((std::vector<int>{0, -61, 0}), results);
  // The failed call never reached the service.
  EXPECT_EQ(2u, recorder_->calls.size());
}

TEST_F(HostMessageTest, FaultOnEveryCall) {
  // Call number 0 makes the fault apply to each call instead of a single one, so the service
  // behind it is not reached.
  ASSERT_TRUE(registry_.InjectFault(kRecordedFunction, 0, 9));
  for (int i = 0; i < 2; ++i) {
    IMessage* reply = plugin_view()->NewMessage(2);
    EXPECT_EQ(9, plugin_view()->InvokeService(EmptyRequest(), reply, kRecordedFunction, 1));
  }
  EXPECT_TRUE(recorder_->calls.empty());
}

// One message is passed as both request and reply. Afterwards its reader must show the service's
// answer and not the empty dataset it carried in.
TEST_F(HostMessageTest, RequestAndReplyMayBeOneObject) {
  IMessage* message = EmptyRequest();
  ASSERT_EQ(0, plugin_view()->InvokeService(message, message, kRecordedFunction, 5000));
  EXPECT_STREQ("委托成功", message->OpenReply()->ReadText("ErrMsg"));
}

TEST_F(HostMessageTest, LedgerCountsMessagesHandedOutAndDestroyed) {
  // Messages are numbered from 1 in the order they are handed out. With a and c released, the
  // ledger must name 2, which is b.
  IMessage* a = plugin_view()->NewMessage(2);
  IMessage* b = plugin_view()->NewMessage(2);
  IMessage* c = plugin_view()->NewMessage(2);
  void* buffer = a->TakeBuffer();
  ASSERT_NE(nullptr, buffer);
  EXPECT_EQ(0, a->ReleaseBuffer(buffer));
  EXPECT_EQ(0, a->Destroy());
  EXPECT_EQ(0, Release(c));
  EXPECT_EQ(3, service_.created());
  EXPECT_EQ(2, service_.destroyed());
  EXPECT_EQ(std::vector<int>{2}, service_.LeftoverMessages());
  // A destroyed message is no longer accepted by InvokeService.
  EXPECT_EQ(host::kHostBadMessage,
            plugin_view()->InvokeService(b, a, kRecordedFunction, 5000));
  EXPECT_EQ(0, Release(b));
  EXPECT_TRUE(service_.LeftoverMessages().empty());
  EXPECT_EQ(0, misuse_.count() - 1);  // the call with the destroyed message
}

// Schemes on their own threads share the service interface.
TEST_F(HostMessageTest, ConcurrentCallersKeepTheLedgerExact) {
  constexpr int kThreads = 4;
  constexpr int kCallsPerThread = 200;
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the vector needs no lock. The threads count
  // failures here, and the main thread checks them after the joins.
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop goes on changing it. `failures` can be taken by
    // reference because the threads are joined before it goes out of scope.
    threads.emplace_back([this, t, &failures] {
      for (int i = 0; i < kCallsPerThread; ++i) {
        IMessage* request = plugin_view()->NewMessage(2);
        IMessage* reply = plugin_view()->NewMessage(2);
        request->StartRequest();
        request->DeclareColumn("n", 'I', 255, 4);
        request->PutInteger(i);
        request->FinishRequest();
        int result = plugin_view()->InvokeService(request, reply, kRecordedFunction, 20000);
        if (result != 0 || reply->OpenReply()->ReadInteger("ErrCode") != 0) ++failures[t];
        Release(request);
        Release(reply);
      }
    });
  }
  // The counts below are final only when all threads are done: 4 threads of 200 rounds make 800
  // service calls and, with two messages a round, 1,600 created and destroyed.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::vector<int>(kThreads, 0), failures);
  EXPECT_EQ(kThreads * kCallsPerThread * 2, service_.created());
  EXPECT_EQ(kThreads * kCallsPerThread * 2, service_.destroyed());
  EXPECT_EQ(static_cast<std::size_t>(kThreads * kCallsPerThread), recorder_->calls.size());
  EXPECT_EQ(0, misuse_.count());
}

TEST_F(HostMessageTest, NumbersInTextColumnsAreTakenAsTheyAre) {
  // The financial futures order packet declares its prices and amounts as
  // text and puts numbers there; the host takes them without complaint.
  IMessage* request = plugin_view()->NewMessage(2);
  request->StartRequest();
  request->DeclareColumn("price", 'S', 255, 4);
  request->DeclareColumn("amount", 'S', 255, 4);
  request->DeclareColumn("ratio", 'D', 255, 4);
  EXPECT_EQ(0, request->PutDouble(35.2));
  EXPECT_EQ(0, request->PutInteger(10));
  // An integer is also accepted in a double column and reads back as 3.0. The other way round, a
  // double put into an integer column is refused.
  EXPECT_EQ(0, request->PutInteger(3));
  EXPECT_EQ(0, request->FinishRequest());
  EXPECT_EQ(0, misuse_.count());
  // A finished request can be read back through its own reader, so no service is involved here.
  IReplyReader* reader = request->OpenReply();
  EXPECT_DOUBLE_EQ(35.2, reader->ReadDouble("price"));
  EXPECT_EQ(10, reader->ReadInteger("amount"));
  EXPECT_DOUBLE_EQ(3.0, reader->ReadDouble("ratio"));
  EXPECT_EQ(0, Release(request));
}

TEST_F(HostMessageTest, NullTextKeepsTheRowsLaterValuesInTheirColumns) {
  IMessage* request = plugin_view()->NewMessage(2);
  request->StartRequest();
  request->DeclareColumn("a", 'S', 255, 4);
  request->DeclareColumn("b", 'I', 255, 4);
  // The null is refused and counted, yet it still fills the place of "a" with an empty value.
  // Without that the 8 would land in "a" and the row would end one value short.
  EXPECT_EQ(host::kMessageNullName, request->PutText(nullptr));
  request->PutInteger(8);
  request->FinishRequest();
  IReplyReader* reader = request->OpenReply();
  EXPECT_STREQ("", reader->ReadText("a"));
  EXPECT_EQ(8, reader->ReadInteger("b"));
  EXPECT_EQ(1, misuse_.count());
}

// A message is released by TakeBuffer, ReleaseBuffer with that pointer, then
// Destroy; any other way is a bad use (the desk's host would keep the packed
// buffer), reported once, and the message is destroyed all the same.
struct ReleaseCase {
  const char* what;
  std::function<void(IMessage*)> release;
  // The full descriptions expected, in the order they are reported. An empty list means that the
  // release was correct.
  std::vector<std::string> reported;
};

class HostMessageReleaseTest : public HostMessageTest,
                               public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HostMessageReleaseTest, IsReportedUnlessTakenReleasedAndDestroyed) {
  // This must be the first message the test creates, because the expected descriptions call it
  // "message 1". The reply is message 2 and is released correctly, so it adds no report.
  IMessage* message = EmptyRequest();
  IMessage* reply = plugin_view()->NewMessage(2);
  ASSERT_EQ(0, plugin_view()->InvokeService(message, reply, kRecordedFunction, 5000));
  Release(reply);
  GetParam().release(message);
  EXPECT_EQ(GetParam().reported, misuse_.descriptions());
  EXPECT_EQ(static_cast<int>(GetParam().reported.size()), misuse_.count());
  EXPECT_TRUE(service_.LeftoverMessages().empty());
  EXPECT_EQ(service_.created(), service_.destroyed());
}

// Each case runs on a fresh fixture, so the reports of one case do not reach the next.
const ReleaseCase kReleaseCases[] = {
    {"TakenReleasedDestroyed", [](IMessage* m) { Release(m); }, {}},
    {"DestroyedAlone",
     [](IMessage* m) { m->Destroy(); },
     {"message 1 Destroy: destroyed without its buffer taken and released (TakeBuffer, "
      "ReleaseBuffer)"}},
    {"TakenNotReleased",
     [](IMessage* m) {
       // The buffer is taken but not given back, so Destroy reports it as still out. That text
       // differs from the one for a buffer that was not taken at all.
       m->TakeBuffer();
       m->Destroy();
     },
     {"message 1 Destroy: destroyed with the buffer TakeBuffer handed out not released "
      "(ReleaseBuffer)"}},
    {"ReleasedWithAForeignPointer",
     [](IMessage* m) {
       // The cast to char* allows the pointer to be moved by one byte. ReleaseBuffer refuses the
       // moved pointer, so the buffer stays out and Destroy reports it as well: two entries for
       // one mistake.
       char* buffer = static_cast<char*>(m->TakeBuffer());
       m->ReleaseBuffer(buffer + 1);
       m->Destroy();
     },
     {"message 1 ReleaseBuffer: ReleaseBuffer with a pointer TakeBuffer did not hand out",
      "message 1 Destroy: destroyed with the buffer TakeBuffer handed out not released "
      "(ReleaseBuffer)"}},
    {"ReleasedTwice",
     [](IMessage* m) {
       void* buffer = m->TakeBuffer();
       m->ReleaseBuffer(buffer);
       // The first release has already ended the hand-out, so the same pointer is now foreign.
       // Destroy adds nothing, since the buffer did come back.
       m->ReleaseBuffer(buffer);
       m->Destroy();
     },
     {"message 1 ReleaseBuffer: ReleaseBuffer with a pointer TakeBuffer did not hand out"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostMessageReleaseTest, ::testing::ValuesIn(kReleaseCases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                           // GoogleTest builds test names from this text, so each `what` must be
                           // unique and made of letters, digits and underscores.
                           return std::string(info.param.what);
                         });

// Each bad use is refused with a non-zero result (where the slot has a
// result), counted once, and the host goes on.
struct MisuseCase {
  const char* what;
  // Performs one bad use and returns its result. Where the result itself cannot show the refusal,
  // the case returns -1 if it saw what it expects and 0 if not, and 0 fails the test.
  std::function<int(hostapi::IServiceInterface*, IMessage*)> act;
};

class HostMessageMisuseTest : public HostMessageTest,
                              public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(HostMessageMisuseTest, IsRefusedCountedAndSurvived) {
  IMessage* message = plugin_view()->NewMessage(2);
  int before = misuse_.count();
  int result = GetParam().act(plugin_view(), message);
  EXPECT_NE(0, result);
  // Exactly one report is allowed, so the steps that lead up to the bad use in each case must be
  // correct themselves.
  EXPECT_EQ(before + 1, misuse_.count());
  ASSERT_FALSE(misuse_.descriptions().empty());
  // The message still works afterwards.
  message->StartRequest();
  // The StartRequest just above has to clear what the bad use left behind, such as a finished
  // state or declared columns. Otherwise this column or its value would be refused.
  message->DeclareColumn("z", 'I', 255, 4);
  message->PutInteger(3);
  message->FinishRequest();
  EXPECT_EQ(3, message->OpenReply()->ReadInteger("z"));
  // Counted afresh, so that the last check concerns the release alone.
  const int counted = misuse_.count();
  EXPECT_EQ(0, Release(message));
  EXPECT_EQ(counted, misuse_.count());
}

// Cases that need only the message take the service as an unnamed `auto*`; the std::function they
// are stored in supplies the type.
const MisuseCase kMisuseCases[] = {
    {"PutTextBeforeStartRequest", [](auto*, IMessage* m) { return m->PutText("x"); }},
    {"PutDoubleBeforeStartRequest", [](auto*, IMessage* m) { return m->PutDouble(1.0); }},
    {"StartDatasetBeforeStartRequest",
     [](auto*, IMessage* m) { return m->StartDataset("EntrustDetail", 0); }},
    {"FinishBeforeStartRequest", [](auto*, IMessage* m) { return m->FinishRequest(); }},
    {"NullColumnName",
     [](auto*, IMessage* m) {
       // The request is started first, so that the null name is the only thing left to refuse.
       m->StartRequest();
       return m->DeclareColumn(nullptr, 'S', 255, 4);
     }},
    {"NullDatasetName",
     [](auto*, IMessage* m) {
       m->StartRequest();
       return m->StartDataset(nullptr, 0);
     }},
    {"UnknownColumnType",
     [](auto*, IMessage* m) {
       m->StartRequest();
       return m->DeclareColumn("a", 'X', 255, 4);
     }},
    {"ColumnDeclaredTwice",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'S', 255, 4);
       // The name alone decides: a second "a" is refused even though its type differs.
       return m->DeclareColumn("a", 'I', 255, 4);
     }},
    {"ColumnAfterValues",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'S', 255, 4);
       m->PutText("v");
       // The first value fixes the dataset's columns, since a later column would have no value in
       // the rows already begun.
       return m->DeclareColumn("b", 'S', 255, 4);
     }},
    {"ValueWithoutColumns",
     [](auto*, IMessage* m) {
       m->StartRequest();
       return m->PutInteger(1);
     }},
    {"ValueAfterFinish",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'S', 255, 4);
       // Finishing with a column but no row is allowed, so the late text is the single report.
       m->FinishRequest();
       return m->PutText("late");
     }},
    {"TextIntoIntegerColumn",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'I', 255, 4);
       // Text is refused in an integer column even when it spells a number, although a text column
       // accepts numbers.
       return m->PutText("1");
     }},
    {"DoubleIntoIntegerColumn",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'I', 255, 4);
       return m->PutDouble(1.5);
     }},
    {"FinishWithIncompleteRow",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'S', 255, 4);
       m->DeclareColumn("b", 'S', 255, 4);
       m->PutText("half");
       return m->FinishRequest();
     }},
    {"ReleaseOfForeignBuffer",
     [](auto*, IMessage* m) {
       int local = 0;
       return m->ReleaseBuffer(&local);
     }},
    {"ReleaseWithoutTake", [](auto*, IMessage* m) { return m->ReleaseBuffer(nullptr); }},
    {"OpenReplyOfEmptyMessage",
     [](auto*, IMessage* m) { return m->OpenReply()->AtEnd() == 1 ? -1 : 0; }},
    {"ReadTextWithNullColumn",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'S', 255, 4);
       m->PutText("v");
       m->FinishRequest();
       // The bad use is the null name. The reader must answer with an empty text and not a null
       // pointer, as the next line reads its first character.
       const char* text = m->OpenReply()->ReadText(nullptr);
       return text[0] == '\0' ? -1 : 0;
     }},
    {"ReadPastTheLastRow",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->DeclareColumn("a", 'I', 255, 4);
       m->PutInteger(4);
       m->FinishRequest();
       IReplyReader* reader = m->OpenReply();
       // This step to the end is still correct. The read after it is the bad use and must give 0,
       // not the 4 of the row before.
       reader->NextRow();
       return reader->ReadInteger("a") == 0 ? -1 : 0;
     }},
    {"NextRowPastTheEnd",
     [](auto*, IMessage* m) {
       m->StartRequest();
       m->FinishRequest();
       // The dataset has no rows, so the reader is at its end at once and the very first NextRow
       // already goes too far.
       return m->OpenReply()->NextRow();
     }},
    {"InvokeWithNullRequest",
     [](hostapi::IServiceInterface* s, IMessage* m) {
       return s->InvokeService(nullptr, m, kRecordedFunction, 5000);
     }},
    {"InvokeWithForeignReply",
     [](hostapi::IServiceInterface* s, IMessage* m) {
       int local = 0;
       // The request is completed properly, which leaves the foreign reply as the only thing to
       // report.
       m->StartRequest();
       m->FinishRequest();
       return s->InvokeService(m, reinterpret_cast<IMessage*>(&local), kRecordedFunction,
                               5000);
     }},
    {"InvokeWithUnstartedRequest",
     [](hostapi::IServiceInterface* s, IMessage* m) {
       IMessage* reply = s->NewMessage(2);
       int result = s->InvokeService(m, reply, kRecordedFunction, 5000);
       Release(reply);
       // A result of 0 is turned into -1 to satisfy the common check for a non-zero result; the
       // misuse count is what proves the report.
       return result == 0 ? -1 : result;  // routed, but reported
     }},
    {"NewMessageOfAnotherKind",
     [](hostapi::IServiceInterface* s, IMessage*) {
       // Another kind is reported, but a message is handed out all the same, and it must be
       // possible to release it without a further report.
       IMessage* other = s->NewMessage(3);
       return other != nullptr && Release(other) == 0 ? -1 : 0;
     }},
    {"ReservedMessageSlot",
     [](auto*, IMessage* m) {
       // The slot gives no result to check, so the -1 is fixed and the misuse count alone decides.
       m->reserved3();
       return -1;
     }},
    {"ReservedServiceSlot",
     [](hostapi::IServiceInterface* s, IMessage*) {
       s->reserved1();
       return -1;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostMessageMisuseTest, ::testing::ValuesIn(kMisuseCases),
                         [](const ::testing::TestParamInfo<MisuseCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
