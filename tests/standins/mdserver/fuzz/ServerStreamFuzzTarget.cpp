// Fuzz target of the market-data server's side of the wire.  The first
// byte picks
//   0: the input is what a client sends instead of its login;
//   1: the client logs in with the right password, then the input is what
//      it sends as calls;
//   2: the input is one request of "HQTRAN_BATCH", answered by the feed
//      without the wire (the service the calls reach).
// The server runs in this process on loopback, as vexa-mdserver runs it.
// Whatever a client sends, the server answers, refuses or drops that
// client and goes on serving: a client that logs in after each input must
// still get its reply.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <unistd.h>

#include "RawClient.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "hqservice/MarketDataService.h"
#include "server/MdServer.h"

namespace {

const char kPassword[] = "fuzz-secret";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The server of this process, started once; it runs until the process ends.
struct Server {
  mdserver::QuoteFeed feed{mdserver::DefaultInstruments(), 7};
  mdserver::QuoteFeed direct_feed{mdserver::DefaultInstruments(), 7};
  std::unique_ptr<mdserver::MdServer> server;
  int stop[2] = {-1, -1};
  Server() {
    mdserver::ServerOptions options;
    options.password = kPassword;
    options.auth_timeout_ms = 2000;
    server.reset(new mdserver::MdServer(options, &feed));
    std::string error;
    Check(server->Start(&error));
    Check(::pipe(stop) == 0);
    std::thread([this] { server->Run(stop[0], false); }).detach();
  }
};

// Sends `bytes`, ends the sending half and reads until the server closes.
void SendAndDrain(RawClient* client, const std::string& bytes) {
  client->SendRaw(bytes);
  ::shutdown(static_cast<int>(client->socket().handle()), SHUT_WR);
  wtuxwire::FrameHeader header;
  std::string payload;
  for (int frames = 0; frames < 10000; ++frames) {
    if (client->Read(&header, &payload) != wtuxwire::ReadStatus::kOk) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: its thread serves until the process ends.
  static Server& server = *new Server;
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
    case 1: {
      RawClient client;
      if (!client.Connect(server.server->port())) break;
      if (data[0] % 3 == 1) Check(client.Authenticate(kPassword) == 0);
      SendAndDrain(&client, rest);
      break;
    }
    default: {
      std::string reply;
      mdserver::ServeMarketData(&server.direct_feed, rest.data(), rest.size(), &reply);
      Check(!reply.empty());
      return 0;
    }
  }
  // The server still serves a client that speaks properly.
  RawClient probe;
  Check(probe.Connect(server.server->port()));
  Check(probe.Authenticate(kPassword) == 0);
  std::string reply;
  Check(probe.Call("NO_SUCH_SERVICE", "x", &reply) >= 0);
  // Each input ends when the server is done with its connections, so that
  // the leak check after it sees no connection half served.
  SendAndDrain(&probe, std::string());
  return 0;
}
