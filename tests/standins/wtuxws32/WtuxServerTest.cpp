// The client library, loaded by name, against the real market-data server
// started as a child process on 127.0.0.1.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AtmiLibrary.h"
#include "MdServerProcess.h"
#include "QuoteRequestText.h"
#include "net/Socket.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

// The request text as the plug-in sends it: packed codes, then the ids.
std::string RequestText(const std::vector<std::string>& codes) {
  WantedQuotes wanted;
  // Each code is paired with the same id. The order of `codes` is kept, and the tests expect the
  // reply rows in that order.
  for (const std::string& code : codes) wanted.emplace_back(code, "1");
  return QuoteRequestText(wanted);
}

// Gives each test a server process of its own, while the client library stays loaded across tests.
// A test begins without a context and must call Init before its calls can succeed; contexts belong
// to threads, so a test that starts threads joins once in each.
class WtuxServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(atmi.ok) << atmi.error;
    ASSERT_TRUE(server.Start(ServerOptions())) << server.output();
    // The address is known only once Start has succeeded, so it is set after that.
    atmi.Put("WSNADDR=" + server.address());
    // Set anew for each test because the value outlives it: the slow-server test lowers it to 50.
    atmi.Put("WTUX_TIMEOUT_MS=5000");
  }
  // Ends the context of the test's own thread so the next test starts without one. Tests that
  // never joined may come here too, as tpterm then returns 0.
  void TearDown() override { atmi.tpterm(); }
  // Called from SetUp, when the object is fully built, so an override in a derived fixture takes
  // effect.
  virtual std::vector<std::string> ServerOptions() { return {}; }

  // One tpcall of HQTRAN_BATCH for `codes`.  Returns tpcall's result; the
  // reply text lands in `reply`.
  int Call(const std::vector<std::string>& codes, std::string* reply, int* error = nullptr,
           long reply_size = 16) {
    const std::string text = RequestText(codes);
    // One byte more than the text, as a STRING request must hold its NUL.
    char* request = atmi.tpalloc("STRING", nullptr, static_cast<long>(text.size() + 1));
    char* answer = atmi.tpalloc("STRING", nullptr, reply_size);
    std::memcpy(request, text.c_str(), text.size() + 1);
    long length = 0;
    // tpcall may put a larger buffer in place of `answer`, so the code below reads and frees
    // whatever the pointer holds afterwards.
    const int result = atmi.tpcall(kMarketDataService, request, 0, &answer, &length, 0);
    // Read straight after the call, before another library call can change it. On failure `reply`
    // is left untouched.
    if (error != nullptr) *error = result < 0 ? atmi.gettperrno() : 0;
    if (result >= 0) {
      reply->assign(answer);
      // The length reported for a STRING counts the closing NUL.
      EXPECT_EQ(length, static_cast<long>(reply->size() + 1));
    }
    atmi.tpfree(request);
    atmi.tpfree(answer);
    return result;
  }

  // The report codes of a reply, in order.
  static std::vector<std::string> Codes(std::string reply) {
    CPacker reader;
    std::vector<std::string> codes;
    // Works on the by-value copy, so the caller's text stays as it was. A reply that is rejected
    // or has no rows gives an empty list, which fails the caller's comparison.
    if (reader.Unpack(&reply[0], reply.size()) <= 0) return codes;
    const int column = reader.FindColumn(kColReportCode);
    for (reader.First(); reader.IsValidRow(); reader.Next()) codes.push_back(reader.GetValue(column));
    return codes;
  }

  AtmiLibrary& atmi = AtmiLibrary::Get();
  MdServerProcess server;
};

TEST_F(WtuxServerTest, JoinsWithTheRightPasswordOnly) {
  // The three refusals must leave the thread free to join: the last Init succeeds without a tpterm
  // in between. A null TPINIT buffer carries no password and is refused like a wrong one.
  EXPECT_EQ(atmi.Init("not-the-password"), -1);
  EXPECT_EQ(atmi.gettperrno(), TPEPERM);
  EXPECT_EQ(atmi.Init(""), -1);
  EXPECT_EQ(atmi.gettperrno(), TPEPERM);
  EXPECT_EQ(atmi.tpinit(nullptr), -1);
  EXPECT_EQ(atmi.gettperrno(), TPEPERM);
  EXPECT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
}

TEST_F(WtuxServerTest, CallsTheMarketDataServiceAndGrowsTheReplyBuffer) {
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  const std::string text = RequestText({"10000002", "10000001"});
  char* request = atmi.tpalloc("STRING", nullptr, static_cast<long>(text.size() + 1));
  std::memcpy(request, text.c_str(), text.size() + 1);
  char* small = atmi.tpalloc("STRING", nullptr, 16);
  // `small` is kept just to compare addresses. Once tpcall has replaced the buffer, `reply` is the
  // one to read and free.
  char* reply = small;
  long length = 0;
  ASSERT_EQ(atmi.tpcall(kMarketDataService, request, 0, &reply, &length, 0), 0)
      << atmi.tpstrerror(atmi.gettperrno());
  EXPECT_NE(reply, small);  // replaced by a buffer that fits
  EXPECT_EQ(length, static_cast<long>(std::strlen(reply) + 1));
  EXPECT_EQ(atmi.gettpurcode(), 0);

  CPacker reader;
  // Leaves the NUL out of the packed text; 2 is the number of rows, one for each code.
  ASSERT_EQ(reader.Unpack(reply, static_cast<std::size_t>(length - 1)), 2) << reader.RejectReason();
  EXPECT_STREQ(reader.GetValue(0, reader.FindColumn(kColErrCode)), "0");
  // Rows follow the order of the request, not the order of the codes: 10000002 was asked for
  // first.
  EXPECT_STREQ(reader.GetValue(0, reader.FindColumn(kColReportCode)), "10000002");
  EXPECT_STREQ(reader.GetValue(1, reader.FindColumn(kColReportCode)), "10000001");
  for (int level = 0; level < kQuoteLevels; ++level) {
    EXPECT_GE(reader.FindColumn(kColBuyPrice[level]), 0);
    EXPECT_GE(reader.FindColumn(kColSaleQty[level]), 0);
  }
  atmi.tpfree(request);
  atmi.tpfree(reply);
}

TEST_F(WtuxServerTest, AnUnknownServiceGivesNoEntryAndTheContextLives) {
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  char* reply = atmi.tpalloc("STRING", nullptr, 64);
  long length = 0;
  EXPECT_EQ(atmi.tpcall("NO_SUCH_SERVICE", nullptr, 0, &reply, &length, 0), -1);
  EXPECT_EQ(atmi.gettperrno(), TPENOENT);
  atmi.tpfree(reply);
  std::string text;
  // Succeeds without a new Init, so the refused call cost the thread nothing but that call.
  EXPECT_EQ(Call({"10000003"}, &text), 0);
  EXPECT_EQ(Codes(text), std::vector<std::string>{"10000003"});
}

TEST_F(WtuxServerTest, CallingWithoutAContextIsAProtocolError) {
  std::string text;
  int error = 0;
  EXPECT_EQ(Call({"10000001"}, &text, &error), -1);
  EXPECT_EQ(error, TPEPROTO);
  // Joining and leaving again must bring back the same error as never having joined.
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  EXPECT_EQ(atmi.tpterm(), 0);
  EXPECT_EQ(Call({"10000001"}, &text, &error), -1);
  EXPECT_EQ(error, TPEPROTO);
}

class WtuxSlowServerTest : public WtuxServerTest {
 protected:
  std::vector<std::string> ServerOptions() override { return {"--delay-ms", "300"}; }
};

TEST_F(WtuxSlowServerTest, TimesOutThenTakesOnlyItsOwnReply) {
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  // Shorter than the server's delay of 300 ms, so the first call runs out of time while its reply
  // is still to come.
  atmi.Put("WTUX_TIMEOUT_MS=50");
  std::string text;
  int error = 0;
  EXPECT_EQ(Call({"10000001"}, &text, &error), -1);
  EXPECT_EQ(error, TPETIME);
  // The late reply of the first call is dropped when it comes.
  atmi.Put("WTUX_TIMEOUT_MS=5000");
  // Asks for a different code, so the late reply, if taken for this call, would show as 10000001.
  // The context survives the timeout: there is no second Init.
  ASSERT_EQ(Call({"10000009"}, &text, &error), 0) << error;
  EXPECT_EQ(Codes(text), std::vector<std::string>{"10000009"});
}

TEST_F(WtuxServerTest, ALostServerGivesSystemErrorAndARestartCanBeJoined) {
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  std::string text;
  int error = 0;
  ASSERT_EQ(Call({"10000001"}, &text, &error), 0);
  // Kept so that the second server can listen on the same port, which leaves WSNADDR valid.
  const int port = server.port();
  EXPECT_EQ(server.Stop(), 0);

  // The first call after the loss finds the broken connection and gives up the context; the second
  // then fails for want of one.
  EXPECT_EQ(Call({"10000001"}, &text, &error), -1);
  EXPECT_EQ(error, TPESYSTEM);
  EXPECT_EQ(Call({"10000001"}, &text, &error), -1);
  EXPECT_EQ(error, TPEPROTO);  // the broken context was left

  MdServerProcess restarted;
  ASSERT_TRUE(restarted.Start({}, port)) << restarted.output();
  // The library does not rejoin by itself: a new server needs a new Init.
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  ASSERT_EQ(Call({"10000004"}, &text, &error), 0) << error;
  EXPECT_EQ(Codes(text), std::vector<std::string>{"10000004"});
}

TEST_F(WtuxServerTest, NoServerGivesSystemError) {
  EXPECT_EQ(server.Stop(), 0);  // nothing listens on its port now
  // A well-formed address that nobody answers is a system error, unlike a malformed one, which
  // gives TPEINVAL.
  EXPECT_EQ(atmi.Init(MdServerProcess::kPassword), -1);
  EXPECT_EQ(atmi.gettperrno(), TPESYSTEM);
}

// A listener that accepts connections and never says a word: tpinit gives
// up with TPESYSTEM once its join time-out has run out, 1 s by default or
// WTUX_CONNECT_TIMEOUT_MS.  The call time-out plays no part in it.
TEST_F(WtuxServerTest, AListenerThatNeverAnswersFailsTheJoinWithinItsTimeOut) {
  wtuxnet::Socket silent;
  int port = 0;
  std::string error;
  ASSERT_TRUE(wtuxnet::ListenTcp("127.0.0.1", 0, &silent, &port, &error)) << error;
  atmi.Put("WSNADDR=//127.0.0.1:" + std::to_string(port));
  struct Case {
    const char* setting;
    long long timeout_ms;
  };
  const Case cases[] = {{"WTUX_CONNECT_TIMEOUT_MS=", 1000},  // empty: the default
                        {"WTUX_CONNECT_TIMEOUT_MS=300", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    atmi.Put(c.setting);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(atmi.Init(MdServerProcess::kPassword), -1);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    EXPECT_EQ(atmi.gettperrno(), TPESYSTEM);
    EXPECT_GE(spent, c.timeout_ms - 50);
    EXPECT_LT(spent, c.timeout_ms + 2000);
  }
  atmi.Put("WTUX_CONNECT_TIMEOUT_MS=");
}

TEST_F(WtuxServerTest, SeveralThreadsCallAtOnceEachInItsOwnContext) {
  const int kThreads = 4;
  const int kCalls = 5;
  // One slot per thread, each written by its own thread and read after the joins, so no lock is
  // needed.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &failures] {
      if (atmi.Init(MdServerProcess::kPassword) != 0) {
        // A thread that cannot join counts all its calls as failed.
        failures[t] = kCalls;
        return;
      }
      for (int i = 0; i < kCalls; ++i) {
        // Threads at the same step ask for different codes, so a reply that reaches the wrong
        // thread is noticed. Thread 3 in round 4 asks for 1 + 7 % 9 = 8, that is "10000008".
        const std::string code = "1000000" + std::to_string(1 + (t + i) % 9);
        std::string text;
        if (Call({code}, &text) != 0 || Codes(text) != std::vector<std::string>{code}) ++failures[t];
      }
      // TearDown ends the context of the main thread alone, so each worker has to leave its own.
      atmi.tpterm();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  // This thread never joined: its calls have no context.
  std::string text;
  int error = 0;
  EXPECT_EQ(Call({"10000001"}, &text, &error), -1);
  EXPECT_EQ(error, TPEPROTO);
}

TEST_F(WtuxServerTest, AsynchronousCallsAreAnsweredByDescriptor) {
  ASSERT_EQ(atmi.Init(MdServerProcess::kPassword), 0);
  std::vector<char*> requests;
  std::vector<int> descriptors;
  for (const char* code : {"10000001", "10000002", "10000003"}) {
    const std::string text = RequestText({code});
    char* request = atmi.tpalloc("STRING", nullptr, static_cast<long>(text.size() + 1));
    std::memcpy(request, text.c_str(), text.size() + 1);
    const int cd = atmi.tpacall(kMarketDataService, request, 0, 0);
    // Descriptors are positive, which keeps 0 free as a placeholder when any reply will do.
    ASSERT_GT(cd, 0);
    descriptors.push_back(cd);
    requests.push_back(request);
  }
  char* reply = atmi.tpalloc("STRING", nullptr, 16);
  long length = 0;
  // Asks for the third call first; replies to the other two that arrive meanwhile must be held,
  // not dropped.
  int cd = descriptors[2];
  ASSERT_EQ(atmi.tpgetrply(&cd, &reply, &length, 0), 0);
  EXPECT_EQ(Codes(reply), std::vector<std::string>{"10000003"});
  cd = 0;
  // With TPGETANY the library writes the descriptor it answered into `cd`; the oldest open call is
  // expected.
  ASSERT_EQ(atmi.tpgetrply(&cd, &reply, &length, TPGETANY), 0);
  EXPECT_EQ(cd, descriptors[0]);
  EXPECT_EQ(Codes(reply), std::vector<std::string>{"10000001"});
  // A descriptor is used up by its reply, and asking again must not disturb the call still open.
  cd = descriptors[0];  // already answered
  EXPECT_EQ(atmi.tpgetrply(&cd, &reply, &length, 0), -1);
  EXPECT_EQ(atmi.gettperrno(), TPEBADDESC);
  cd = descriptors[1];
  ASSERT_EQ(atmi.tpgetrply(&cd, &reply, &length, 0), 0);
  EXPECT_EQ(Codes(reply), std::vector<std::string>{"10000002"});
  for (char* request : requests) atmi.tpfree(request);
  atmi.tpfree(reply);
}

}  // namespace
