// The service client against the real client library and server: joining,
// calls, the rejoin after a broken association, and what it reports.
#include "marketdata/TuxedoClient.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LiveServiceFixture.h"
#include "MarketDataLogCheck.h"
#include "QuoteRequestBuilder.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteRequest.h"
#include "net/Socket.h"
#include "pvlog/LogService.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

const char kWrongPassword[] = "Wrong-Secret-93";

// The packed request for `codes` on market "1", without its final NUL.
std::string RequestFor(const std::vector<std::string>& codes) {
  std::map<std::string, std::string> options;
  for (const std::string& code : codes) options[code] = "1";
  CPacker request;
  BuildQuoteRequest(options, &request);
  std::string text = request.Pack();
  text.pop_back();
  return text;
}

// The report codes of a reply, in order.
std::vector<std::string> ReplyCodes(std::string reply) {
  std::vector<std::string> codes;
  CPacker reader;
  if (reader.Unpack(&reply[0], reply.size()) <= 0) return codes;
  const int column = reader.FindColumn(kColReportCode);
  for (reader.First(); reader.IsValidRow(); reader.Next()) codes.push_back(reader.GetValue(column));
  return codes;
}

using MarketDataTuxedoClientTest = LiveServiceFixture;

TEST_F(MarketDataTuxedoClientTest, JoinsAtOnceAndCallsTheService) {
  ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  EXPECT_EQ(0u, SleptMs());
  std::string reply;
  ASSERT_EQ(0, client_.CallService(RequestFor({"10000002", "10000001"}), &reply));
  EXPECT_EQ((std::vector<std::string>{"10000001", "10000002"}), ReplyCodes(reply));
  const auto messages = capture_.messages();
  EXPECT_EQ(1, CountContaining(messages, Address()));
  EXPECT_EQ(0, CountContaining(messages, MdServerProcess::kPassword));
  for (const RecordedLogMessage& message : messages) {
    EXPECT_NE(kPVLogLevelError, message.level) << message.text;
  }
}

// A refused password fails every one of the ten tries, 50 ms apart, and is
// reported with the error number, never with the password.
TEST_F(MarketDataTuxedoClientTest, AWrongPasswordFailsTheJoinAfterTenTries) {
  EXPECT_EQ(-1, client_.TuxedoInit(Address(), kWrongPassword));
  EXPECT_EQ(9u * 50u, SleptMs());
  const std::string expected = "Tuxedo初始化失败！错误号:8=" + ErrorText(TPEPERM);
  const auto messages = capture_.messages();
  EXPECT_EQ(1, CountMessages(messages, kPVLogLevelError, expected));
  EXPECT_EQ(0, CountContaining(messages, kWrongPassword));

  // Without a joined association the call fails; its rejoin, with the same
  // kept password, fails too.
  std::string reply;
  EXPECT_EQ(-1, client_.CallService(RequestFor({"10000001"}), &reply));
  EXPECT_EQ(0, CountContaining(capture_.messages(), kWrongPassword));
  EXPECT_EQ(reply.find(kWrongPassword), std::string::npos);
}

TEST_F(MarketDataTuxedoClientTest, AnUnreachableListenerFailsTheJoin) {
  const std::string address = Address();
  ASSERT_EQ(0, server_.Stop());
  EXPECT_EQ(-1, client_.TuxedoInit(address, MdServerProcess::kPassword));
  EXPECT_EQ(450u, SleptMs());
  EXPECT_EQ(1, CountMessages(capture_.messages(), kPVLogLevelError,
                             "Tuxedo初始化失败！错误号:12=" + ErrorText(TPESYSTEM)));
}

// The server restarts between two calls: the second call meets TPESYSTEM,
// joins again and returns the reply of its second tpcall.
TEST_F(MarketDataTuxedoClientTest, ARestartedServerIsJoinedAgain) {
  ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  std::string reply;
  ASSERT_EQ(0, client_.CallService(RequestFor({"10000001"}), &reply));
  const int port = server_.port();
  ASSERT_EQ(0, server_.Stop());
  MdServerProcess restarted;
  ASSERT_TRUE(restarted.Start({}, port)) << restarted.output();

  ASSERT_EQ(0, client_.CallService(RequestFor({"10000003"}), &reply)) << reply;
  EXPECT_EQ(std::vector<std::string>{"10000003"}, ReplyCodes(reply));
  const auto messages = capture_.messages();
  EXPECT_EQ(1, CountMessages(messages, 0,
                             "[CallService]tpcall失败, tpErrNo=[12], 重新连接Tuxedo应用"));
  for (const RecordedLogMessage& message : messages) {
    EXPECT_NE(kPVLogLevelError, message.level) << message.text;
  }
}

// With the server gone the call fails, the rejoin fails, and the caller
// gets the reported failure text.
TEST_F(MarketDataTuxedoClientTest, AGoneServerFailsTheCallWithItsErrorText) {
  ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  ASSERT_EQ(0, server_.Stop());
  std::string reply;
  EXPECT_EQ(-1, client_.CallService(RequestFor({"10000001"}), &reply));
  const std::string expected =
      "调用服务 HQTRAN_BATCH 失败, tpErrNo=[12], tpErrMsg=[" + ErrorText(TPESYSTEM) + "]\n";
  EXPECT_EQ(expected, reply);
  const auto messages = capture_.messages();
  EXPECT_EQ(1, CountMessages(messages, kPVLogLevelError, expected));
  EXPECT_EQ(1, CountMessages(messages, kPVLogLevelError,
                             "Tuxedo初始化失败！错误号:12=" + ErrorText(TPESYSTEM)));
  EXPECT_EQ(450u, SleptMs());
  EXPECT_EQ(0, CountContaining(messages, MdServerProcess::kPassword));
}

// The reply left in the client library's buffer is the text the call
// gives; it can be changed where it lies, and a later call or a failure
// gives the buffer back.
TEST_F(MarketDataTuxedoClientTest, AReplyLeftInItsBufferIsTheReplyText) {
  ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  const std::string request = RequestFor({"10000002", "10000001"});
  CTuxedoReply reply;
  std::string error = "untouched";
  ASSERT_EQ(0, client_.CallService(request, &reply, &error));
  EXPECT_EQ("untouched", error);
  const std::string text(reply.text(), reply.length());
  EXPECT_EQ(std::string::npos, text.find('\0'));
  EXPECT_EQ((std::vector<std::string>{"10000001", "10000002"}), ReplyCodes(text));
  reply.text()[0] = '#';  // the buffer is the reply's own

  ASSERT_EQ(0, client_.CallService(request, &reply, &error));
  EXPECT_EQ((std::vector<std::string>{"10000001", "10000002"}),
            ReplyCodes(std::string(reply.text(), reply.length())));

  ASSERT_EQ(0, server_.Stop());
  EXPECT_EQ(-1, client_.CallService(request, &reply, &error));
  EXPECT_EQ(0u, reply.length());
  EXPECT_EQ('\0', reply.text()[0]);
  EXPECT_EQ(
      "调用服务 HQTRAN_BATCH 失败, tpErrNo=[12], tpErrMsg=[" + ErrorText(TPESYSTEM) + "]\n",
      error);
}

// A thread that never joined gets TPEPROTO, joins with the kept settings
// and is served.
TEST_F(MarketDataTuxedoClientTest, AThreadWithoutAssociationJoinsOnItsFirstCall) {
  ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  int result = -2;
  std::string reply;
  std::thread other([&] {
    result = client_.CallService(RequestFor({"10000004"}), &reply);
    functions_->tpterm();
  });
  other.join();
  EXPECT_EQ(0, result);
  EXPECT_EQ(std::vector<std::string>{"10000004"}, ReplyCodes(reply));
  EXPECT_EQ(1, CountMessages(capture_.messages(), 0,
                             "[CallService]tpcall失败, tpErrNo=[9], 重新连接Tuxedo应用"));
}

// Several tasks on several threads: one binding and one client for all,
// each thread with its own association.
TEST_F(MarketDataTuxedoClientTest, TasksOnSeveralThreadsShareTheBinding) {
  const int kTasks = 4;
  std::vector<const TuxedoFunctions*> bindings(kTasks, nullptr);
  std::vector<CTuxedoClient*> clients(kTasks, nullptr);
  std::vector<int> joined(kTasks, -2), fetched(kTasks, -2);
  std::vector<std::size_t> counts(kTasks, 0);
  std::vector<std::thread> tasks;
  const std::string address = Address();
  for (int i = 0; i < kTasks; ++i) {
    tasks.emplace_back([&, i] {
      bindings[i] = BindTuxedo();
      clients[i] = GetTuxedoClient();
      joined[i] = clients[i]->TuxedoInit(address, MdServerProcess::kPassword);
      CMarketData market_data(clients[i]);
      fetched[i] = market_data.GetMarketData({{"10000001", "1"}, {"10000002", "1"}});
      counts[i] = market_data.quotes().size();
      functions_->tpterm();
    });
  }
  for (std::thread& task : tasks) task.join();
  for (int i = 0; i < kTasks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(functions_, bindings[i]);
    EXPECT_EQ(GetTuxedoClient(), clients[i]);
    EXPECT_EQ(0, joined[i]);
    EXPECT_EQ(0, fetched[i]);
    EXPECT_EQ(2u, counts[i]);
  }
}

// A listener that accepts connections and never says a word, on the real
// clock: every attempt waits out the client's 1 s join time-out, and the
// join ends once its 3 s budget is spent, after four attempts at most
// instead of ten.
TEST(MarketDataSilentListenerTest, AJoinToAListenerThatNeverAnswersEndsWithinItsBudget) {
  ScratchDirectory scratch;
  LegacyLogCapture capture(scratch.Path("pvlog.xml"), 0);
  const TuxedoFunctions* functions = BindTuxedo();
  ASSERT_NE(nullptr, functions) << platform::LastLibraryError();
  wtuxnet::Socket silent;
  int port = 0;
  std::string error;
  ASSERT_TRUE(wtuxnet::ListenTcp("127.0.0.1", 0, &silent, &port, &error)) << error;
  CTuxedoClient client(functions);

  const auto start = std::chrono::steady_clock::now();
  std::string failure;
  EXPECT_EQ(-1, client.TuxedoInit("127.0.0.1:" + std::to_string(port), "Secret-1", &failure));
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  functions->tpterm();
  EXPECT_GE(spent, static_cast<long long>(CTuxedoClient::kJoinBudgetMs));
  // The budget, one attempt more, and room for a loaded machine.
  EXPECT_LT(spent, static_cast<long long>(CTuxedoClient::kJoinBudgetMs) + 1000 + 2000);
  const char* text = functions->tpstrerror(TPESYSTEM);
  EXPECT_EQ(std::string("Tuxedo初始化失败！错误号:12=") + (text != nullptr ? text : ""), failure);
  EXPECT_EQ(1, CountContaining(capture.messages(), "次后已用"));
}

TEST(MarketDataBindingTest, BindsTheLoadedClientLibrary) {
  const TuxedoFunctions* functions = BindTuxedo();
  ASSERT_NE(nullptr, functions) << platform::LastLibraryError();
  platform::LibraryHandle loaded =
      platform::FindLoadedLibrary(platform::SharedLibraryFileName("wtuxws32"));
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(reinterpret_cast<void*>(functions->tpcall),
            platform::FindLibrarySymbol(loaded, "tpcall"));
  EXPECT_NE(nullptr, functions->tpacall);
  platform::UnloadLibrary(loaded);
}

TEST(MarketDataBindingTest, ALibraryWithoutTheEntryPointsDoesNotBind) {
  TuxedoFunctions functions;
  EXPECT_FALSE(BindTuxedoFunctions(nullptr, &functions));
  // The maths library is loaded in every test program and has none of them.
  platform::LibraryHandle other = platform::LoadLibraryFile("libm.so.6");
  ASSERT_NE(nullptr, other) << platform::LastLibraryError();
  EXPECT_FALSE(BindTuxedoFunctions(other, &functions));
  EXPECT_EQ(nullptr, functions.tpinit);
  platform::UnloadLibrary(other);
}

// An unbound client fails every operation without calling anything.
TEST(MarketDataBindingTest, AnUnboundClientFailsEveryOperation) {
  ScratchDirectory scratch;
  LegacyLogCapture capture(scratch.Path("pvlog.xml"), 0);
  CTuxedoClient client(nullptr);
  EXPECT_FALSE(client.bound());
  EXPECT_EQ(-1, client.TuxedoInit("127.0.0.1:1", "secret-Pw1"));
  EXPECT_EQ(nullptr, client.AllocateString(16));
  std::string reply;
  EXPECT_EQ(-1, client.CallService("request", &reply));
  EXPECT_EQ("服务调用函数CallService内部tpalloc error", reply);
  const auto messages = capture.messages();
  EXPECT_EQ(1, CountMessages(messages, kPVLogLevelError, "CallService service name HQTRAN_BATCH"));
  EXPECT_EQ(1, CountMessages(messages, kPVLogLevelError, "服务调用函数CallService内部tpalloc error"));

  CMarketData market_data(&client);
  EXPECT_EQ(-1, market_data.GetMarketData({{"10000001", "1"}}));
  EXPECT_EQ(1, CountMessages(capture.messages(), kPVLogLevelDebug, "tpalloc failed"));
  EXPECT_EQ(0, CountContaining(capture.messages(), "secret-Pw1"));
}

}  // namespace
