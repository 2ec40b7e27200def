// One association of the client with the application: one TCP connection
// to the workstation listener, authenticated once, carrying the calls of
// the thread that owns it.  Not thread-safe: a context belongs to one
// thread (see atmi_exports.cpp).
#ifndef STANDINS_WTUXWS32_CLIENT_CLIENTCONTEXT_H_
#define STANDINS_WTUXWS32_CLIENT_CLIENTCONTEXT_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "net/Socket.h"

namespace wtuxclient {

// What the service answered to one call.  The data stays inside the
// received payload, which the reply owns: it is not copied out.
struct CallReply {
  int status = 0;   // 0, or the TP error number the server gave
  long urcode = 0;  // the service's user return code
  std::string payload;
  std::size_t data_offset = 0;
  std::size_t data_length = 0;
  const char* data() const { return payload.data() + data_offset; }
};

class ClientContext {
 public:
  // Connects to `host`:`port`, proves knowledge of `password` against the
  // server's challenge and waits for its verdict, all within `timeout_ms`.
  // Returns 0 with the context in `*out`; TPEPERM when the server refuses
  // the password; TPESYSTEM when the server cannot be reached or breaks the
  // conversation.
  static int Join(const std::string& host, int port, const std::string& user,
                  const std::string& client, const std::string& password, int timeout_ms,
                  std::unique_ptr<ClientContext>* out);

  ClientContext(const ClientContext&) = delete;
  ClientContext& operator=(const ClientContext&) = delete;

  // Sends a request for `service`.  Returns 0 with its id in `*call_id`, or
  // TPESYSTEM when the connection failed (the context is then broken).
  int Send(const std::string& service, const char* data, std::size_t length, long flags,
           int timeout_ms, std::uint32_t* call_id);

  // Waits up to `timeout_ms` (negative: without limit) for the reply of
  // `call_id`, or of any outstanding call when `call_id` is 0.  Returns 0
  // with the reply and its id; TPETIME when none came in time; TPEBADDESC
  // for an id that is not outstanding; TPESYSTEM when the connection failed
  // or the server sent something it should not (the context is broken).
  int Receive(std::uint32_t call_id, int timeout_ms, std::uint32_t* got_id, CallReply* reply);

  // Forgets an outstanding call; its reply is dropped when it comes.
  void Abandon(std::uint32_t call_id);

  // Takes back the payload of a reply that was delivered, so that the next
  // frame is read into its memory instead of a new allocation.
  void Recycle(std::string* payload);

  // True after a failure of the connection: the context can no longer call.
  bool broken() const { return broken_; }

 private:
  explicit ClientContext(wtuxnet::Socket socket) : socket_(std::move(socket)) {}
  int Break();

  wtuxnet::Socket socket_;
  std::uint32_t next_call_id_ = 1;
  std::set<std::uint32_t> outstanding_;
  std::set<std::uint32_t> abandoned_;
  std::map<std::uint32_t, CallReply> arrived_;
  std::string read_buffer_;  // memory for the next frame
  bool broken_ = false;
};

}  // namespace wtuxclient

#endif  // STANDINS_WTUXWS32_CLIENT_CLIENTCONTEXT_H_
