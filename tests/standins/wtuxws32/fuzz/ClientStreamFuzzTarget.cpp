// Fuzz target of the Tuxedo client's side of the wire: the input is what a
// server sends on a loopback connection (challenge, verdict, replies), and
// the client joins, calls and receives as the plug-in's calls make it.
// Whatever the server sends, the client joins or refuses, and every call
// ends with a reply, a time-out or a broken context, without a crash or a
// sanitizer report.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "client/ClientContext.h"
#include "net/Socket.h"
#include "service/Atmi.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A loopback listener of this process, made once.
struct Listener {
  wtuxnet::Socket socket;
  int port = 0;
  Listener() {
    std::string error;
    Check(wtuxnet::StartSockets());
    Check(wtuxnet::ListenTcp("127.0.0.1", 0, &socket, &port, &error));
  }
};

// The server's side: sends the input, ends its sending half so that the
// client reads the end instead of waiting, and reads until the client
// closes.
void PlayServer(const wtuxnet::Socket& listener, const std::string& stream) {
  wtuxnet::Socket peer;
  if (wtuxnet::AcceptConnection(listener, 5000, &peer) != wtuxnet::IoStatus::kOk) return;
  wtuxnet::SendAll(peer, stream.data(), stream.size(), 5000);
  ::shutdown(static_cast<int>(peer.handle()), SHUT_WR);
  char sink[4096];
  while (::recv(static_cast<int>(peer.handle()), sink, sizeof sink, 0) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Listener listener;
  const std::string stream(reinterpret_cast<const char*>(data), size);
  std::thread server(PlayServer, std::cref(listener.socket), std::cref(stream));
  {
    std::unique_ptr<wtuxclient::ClientContext> context;
    const int joined = wtuxclient::ClientContext::Join("127.0.0.1", listener.port, "user",
                                                      "client", "secret", 5000, &context);
    Check(joined == 0 || joined == TPEPERM || joined == TPESYSTEM || joined == TPEOS);
    Check((joined == 0) == (context != nullptr));
    if (context) {
      // Two calls, the first abandoned: replies may come in any order, for
      // either, for neither, or be malformed.
      const char request[] = "request";
      std::uint32_t first = 0, second = 0;
      if (context->Send("HQTRAN_BATCH", request, sizeof request, 0, 5000, &first) == 0 &&
          context->Send("HQTRAN_BATCH", request, sizeof request, 0, 5000, &second) == 0) {
        context->Abandon(first);
        for (int i = 0; i < 3 && !context->broken(); ++i) {
          std::uint32_t got = 0;
          wtuxclient::CallReply reply;
          const int received = context->Receive(0, 5000, &got, &reply);
          if (received != 0) break;
          Check(got == second);
          Check(reply.data_offset + reply.data_length <= reply.payload.size());
          context->Recycle(&reply.payload);
        }
      }
    }
  }  // the client's socket closes here, which ends the server's reading
  server.join();
  return 0;
}
