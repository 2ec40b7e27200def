// The real server, started as a child process on 127.0.0.1, spoken to with
// hand-made frames.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "MdServerProcess.h"
#include "RawClient.h"
#include "service/Atmi.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

// Talks to a server child process over loopback with hand-made frames, well formed or broken, and
// checks reply statuses, error texts, exit codes and printed output. Each test starts a server of
// its own, so ports, client slots and options are not shared between tests. A RawClient has to
// connect first, because that reads the challenge its login answers; calls come after the login.
// ExpectServing runs that whole path on a new connection, and tests use it after clients have
// misbehaved to show that the server still answers others.
std::string OneCodeRequest(const char* code) {
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColMarketNo);
  packer.AddRow();
  packer.SetValue(0, code);
  packer.SetValue(1, "1");
  std::string text = packer.Pack();
  text.pop_back();
  return text;
}

// A client that logs in and gets a quote: the server still works.
void ExpectServing(int port) {
  // The ASSERT macros return from this helper only, so a failure here is recorded while the
  // calling test runs on.
  RawClient client;
  ASSERT_TRUE(client.Connect(port));
  ASSERT_EQ(client.Authenticate(MdServerProcess::kPassword), 0);
  std::string reply;
  ASSERT_EQ(client.Call(kMarketDataService, OneCodeRequest("10000001"), &reply), 0);
  CPacker reader;
  // One code was asked for, so the reply has to unpack to 1.
  EXPECT_EQ(reader.Unpack(&reply[0], reply.size()), 1);
}

// Encodes a header alone. `length` is only what the header declares, so a caller can promise more
// bytes than it sends, or more than the limit allows.
std::string Header(std::uint8_t type, std::uint32_t length) {
  std::string header(wtuxwire::kFrameHeaderSize, '\0');
  wtuxwire::EncodeFrameHeader(type, 1, length, &header[0]);
  return header;
}

TEST(MdServerProcessTest, ServesAndStopsCleanlyOnSigterm) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start()) << server.output();
  ExpectServing(server.port());
  // Stop() gives -1 when the server had to be killed, so 0 shows that it ended by itself after
  // SIGTERM.
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_NE(server.output().find("stopped"), std::string::npos);
}

TEST(MdServerProcessTest, StopsWhenItsInputCloses) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start({"--exit-on-stdin-eof"})) << server.output();
  RawClient idle;  // a connected client does not hold the server up
  ASSERT_TRUE(idle.Connect(server.port()));
  EXPECT_EQ(server.CloseInputAndWait(), 0);
}

TEST(MdServerProcessTest, RefusesAWrongPasswordAndNeverPrintsIt) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start()) << server.output();
  RawClient client;
  ASSERT_TRUE(client.Connect(server.port()));
  EXPECT_EQ(client.Authenticate("wrong-password"), TPEPERM);
  std::string message;
  // The refused login also costs the client its connection, while ExpectServing then logs in on a
  // new one.
  EXPECT_TRUE(client.ExpectErrorThenClose(&message));
  ExpectServing(server.port());
  EXPECT_EQ(server.Stop(), 0);
  // Searched after Stop(), so that what was printed up to the shutdown counts too. Both the right
  // password and the one the client tried must be absent.
  EXPECT_EQ(server.output().find(MdServerProcess::kPassword), std::string::npos);
  EXPECT_EQ(server.output().find("wrong-password"), std::string::npos);
}

TEST(MdServerProcessTest, DropsBadFramesWithAReasonAndKeepsServing) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start()) << server.output();
  struct Case {
    const char* what;
    bool authenticate;
    std::string bytes;
    const char* reason;
  };
  std::string bad_version = Header(wtuxwire::kCall, 0);
  // Changes one byte of an otherwise valid header, so the version is the only reason to refuse it.
  bad_version[4] = 9;
  // The declared length matches the three bytes of "abc", so the frame is complete and the refusal
  // comes from parsing the payload.
  std::string bad_call = Header(wtuxwire::kCall, 3) + "abc";
  // `authenticate` picks the state in which the bytes arrive: an empty call is refused before the
  // login merely for coming too early. The frame that is too long consists of a header declaring
  // one byte over the maximum, so the server has to refuse it without waiting for a payload.
  const Case cases[] = {
      {"garbage instead of the login", false, "GARBAGE GARBAGE GARBAGE!", "wrong magic"},
      {"a call before the login", false, Header(wtuxwire::kCall, 0), "authentication expected"},
      {"an unknown version", true, bad_version, "unsupported version"},
      {"a frame too long", true, Header(wtuxwire::kCall, wtuxwire::kMaxFramePayload + 1),
       "payload too long"},
      {"a call that does not parse", true, bad_call, "bad call payload"},
      {"a reply from the client", true, Header(wtuxwire::kReply, 0), "unexpected frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient client;
    ASSERT_TRUE(client.Connect(server.port()));
    if (c.authenticate) {
      ASSERT_EQ(client.Authenticate(MdServerProcess::kPassword), 0);
    }
    ASSERT_TRUE(client.SendRaw(c.bytes));
    std::string message;
    EXPECT_TRUE(client.ExpectErrorThenClose(&message));
    // ExpectErrorThenClose is also true when the connection simply ends, so this check is what
    // proves that a reason was sent.
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
  ExpectServing(server.port());
  EXPECT_EQ(server.Stop(), 0);
}

TEST(MdServerProcessTest, SurvivesClientsThatVanishMidway) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start()) << server.output();
  // Each client lives in a block of its own; leaving the block destroys it and so drops the
  // connection at that point of the conversation.
  for (int round = 0; round < 5; ++round) {
    {
      RawClient gone_before_login;
      ASSERT_TRUE(gone_before_login.Connect(server.port()));
    }
    {
      RawClient half_header;
      ASSERT_TRUE(half_header.Connect(server.port()));
      ASSERT_EQ(half_header.Authenticate(MdServerProcess::kPassword), 0);
      // Only 7 bytes of the header go out, so the server is left in the middle of reading it.
      ASSERT_TRUE(half_header.SendRaw(Header(wtuxwire::kCall, 100).substr(0, 7)));
    }
    {
      RawClient half_payload;
      ASSERT_TRUE(half_payload.Connect(server.port()));
      ASSERT_EQ(half_payload.Authenticate(MdServerProcess::kPassword), 0);
      // The header promises 1000 bytes and "partial" supplies 7, so the server is still waiting
      // for 993 when the client goes.
      ASSERT_TRUE(half_payload.SendRaw(Header(wtuxwire::kCall, 1000) + "partial"));
    }
  }
  ExpectServing(server.port());
  EXPECT_EQ(server.Stop(), 0);
}

TEST(MdServerProcessTest, AnswersAnUnknownServiceWithNoEntry) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start()) << server.output();
  RawClient client;
  ASSERT_TRUE(client.Connect(server.port()));
  ASSERT_EQ(client.Authenticate(MdServerProcess::kPassword), 0);
  std::string reply;
  // An unknown service is an ordinary reply status, not a broken conversation: the same connection
  // carries the next call.
  EXPECT_EQ(client.Call("NO_SUCH_SERVICE", "x", &reply), TPENOENT);
  EXPECT_EQ(client.Call(kMarketDataService, OneCodeRequest("10000001"), &reply), 0);
}

// Every slot held by an authenticated client: a newcomer is turned away.
TEST(MdServerProcessTest, TurnsAwayClientsBeyondItsLimit) {
  MdServerProcess server;
  ASSERT_TRUE(server.Start({"--max-clients", "1"})) << server.output();
  RawClient first;
  ASSERT_TRUE(first.Connect(server.port()));
  ASSERT_EQ(first.Authenticate(MdServerProcess::kPassword), 0);
  RawClient second;
  std::string error;
  // Connects below RawClient::Connect, which would expect a challenge; a client turned away gets
  // an error frame in its place.
  ASSERT_TRUE(wtuxnet::ConnectTcp("127.0.0.1", server.port(), RawClient::kWaitMs,
                                  &second.socket(), &error));
  std::string message;
  EXPECT_TRUE(second.ExpectErrorThenClose(&message));
  EXPECT_EQ(message, "too many clients");
  std::string reply;
  EXPECT_EQ(first.Call(kMarketDataService, OneCodeRequest("10000001"), &reply), 0);
}

// Strangers that connect and never log in: of 8 slots, 2 are kept for
// authenticated clients, so at most 6 strangers wait at once; each
// newcomer beyond that takes the slot of the one that waited longest; a
// stranger is dropped once its time to authenticate has run out.  Real
// clients, those logged in before and one arriving among the strangers,
// are served throughout.
TEST(MdServerProcessTest, IdleStrangersNeitherKeepRealClientsOutNorStay) {
  constexpr int kStrangers = 10;
  constexpr int kWaiting = 6;  // 8 slots less the quarter kept
  MdServerProcess server;
  // The 3000 ms must outlast the connections and calls below, or early strangers would time out
  // instead of giving way. They must also stay under RawClient::kWaitMs, 5000, so that the reads
  // at the end live to see the timeout.
  ASSERT_TRUE(server.Start({"--max-clients", "8", "--auth-timeout-ms", "3000"}))
      << server.output();
  RawClient logged_in[2];
  for (RawClient& client : logged_in) {
    ASSERT_TRUE(client.Connect(server.port()));
    ASSERT_EQ(client.Authenticate(MdServerProcess::kPassword), 0);
  }
  RawClient strangers[kStrangers];
  // Connecting in array order makes strangers[0] the one that has waited longest, which the check
  // by index below relies on.
  for (RawClient& stranger : strangers) ASSERT_TRUE(stranger.Connect(server.port()));
  // A real client among them: its slot is a stranger's.
  ExpectServing(server.port());
  for (RawClient& client : logged_in) {
    std::string reply;
    EXPECT_EQ(client.Call(kMarketDataService, OneCodeRequest("10000002"), &reply), 0);
  }
  // The strangers that gave way were closed without a word; the others
  // were told they took too long.
  const int gave_way = kStrangers + 1 - kWaiting;
  // 10 strangers and the client of ExpectServing make 11 newcomers for 6 places, so 11 - 6 = 5
  // give way: strangers 0 to 4 see an empty message, 5 to 9 the timeout text.
  for (int i = 0; i < kStrangers; ++i) {
    SCOPED_TRACE(i);
    std::string message;
    EXPECT_TRUE(strangers[i].ExpectErrorThenClose(&message));
    EXPECT_EQ(message, i < gave_way ? "" : "not authenticated in time");
  }
  ExpectServing(server.port());
  EXPECT_EQ(server.Stop(), 0);
}

TEST(MdServerProcessTest, RefusesToStartWithABadInstrumentFile) {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  const std::string path = std::string(root ? root : "/tmp") + "/MdServerProcessTest." +
                           std::to_string(::getpid()) + ".csv";
  {
    // The block closes the file, and so flushes it, before the server reads it.
    std::ofstream file(path);
    file << "U,510050,1,50ETF,2.5,0.2\nC,1,1,n,510050,2.5,none\n";
  }
  MdServerProcess server;
  EXPECT_FALSE(server.Start({"--instruments", path}));
  EXPECT_NE(server.output().find("line 2: bad days to expiry"), std::string::npos)
      << server.output();
  std::remove(path.c_str());
}

TEST(MdServerProcessTest, ServesTheInstrumentsOfItsFile) {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  const std::string path = std::string(root ? root : "/tmp") + "/MdServerProcessTest.ok." +
                           std::to_string(::getpid()) + ".csv";
  {
    std::ofstream file(path);
    // The second record names 159919, the code defined by the first, as its underlying.
    file << "U,159919,2,300ETF,4.0,0.2\nP,90000001,2,300ETF沽,159919,4.0,30\n";
  }
  MdServerProcess server;
  ASSERT_TRUE(server.Start({"--instruments", path, "--seed", "9"})) << server.output();
  RawClient client;
  ASSERT_TRUE(client.Connect(server.port()));
  ASSERT_EQ(client.Authenticate(MdServerProcess::kPassword), 0);
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColMarketNo);
  packer.AddRow();
  packer.SetValue(0, "90000001");
  packer.SetValue(1, "2");
  std::string reply;
  // Sends the packed text whole, whereas OneCodeRequest drops its last byte; the server answers
  // both forms.
  ASSERT_EQ(client.Call(kMarketDataService, packer.Pack(), &reply), 0);
  CPacker reader;
  ASSERT_EQ(reader.Unpack(&reply[0], reply.size()), 1);
  // The name must come back with the same bytes the file was written with.
  EXPECT_STREQ(reader.GetValue(0, reader.FindColumn(kColStockName)), "300ETF沽");
  std::remove(path.c_str());
}

}  // namespace
