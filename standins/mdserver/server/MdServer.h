// The market-data server: accepts stand-in Tuxedo clients on a TCP port,
// checks each one's proof of the application password, and serves
// "HQTRAN_BATCH" from the simulated feed or, when given one, from the
// trading database as it stands at each request.  One thread per connection, at
// most `max_clients` at once; a client beyond that, a client that sends a
// bad frame and a client that does not authenticate in time are told why
// (a kError frame) and dropped.  Nothing a client sends stops the server.
#ifndef STANDINS_MDSERVER_SERVER_MDSERVER_H_
#define STANDINS_MDSERVER_SERVER_MDSERVER_H_

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "feed/QuoteFeed.h"
#include "net/Socket.h"
#include "os/ServerOs.h"
#include "platform/mutex.h"

namespace mdserver {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port
  std::string password;
  int reply_delay_ms = 0;  // test hook: every market-data reply waits this long
  int max_clients = 64;
  int auth_timeout_ms = 5000;
  // When set, the trading database whose quotes are served instead of the
  // feed's (each connection reads it on its own, no reply made ahead).
  std::string quote_database;
};

class MdServer {
 public:
  // `feed` is not owned and must outlive the server; it may be null when
  // options.quote_database is set.
  MdServer(const ServerOptions& options, QuoteFeed* feed);
  ~MdServer();  // Stop()
  MdServer(const MdServer&) = delete;
  MdServer& operator=(const MdServer&) = delete;

  // Listens.  Returns false with the reason in `error`.
  bool Start(std::string* error);
  // The port bound by Start.
  int port() const { return port_; }

  // Accepts and serves clients until `stop_handle` becomes readable, or,
  // when `watch_stdin` is set, standard input reaches its end.
  void Run(std::intptr_t stop_handle, bool watch_stdin);

  // Stops listening, ends every connection and waits for their threads.
  void Stop();

 private:
  struct Connection {
    MdServer* server = nullptr;
    wtuxnet::Socket socket;
    Thread thread;
    std::atomic<bool> finished{false};
    int id = 0;
  };

  static void ServeThread(void* connection);
  void Serve(Connection* connection);
  bool Authenticate(Connection* connection);
  void AcceptOne();
  // Joins and frees the connections whose threads ended (all when `all`).
  void Reap(bool all);

  ServerOptions options_;
  QuoteFeed* feed_;
  wtuxnet::Socket listener_;
  int port_ = 0;
  int next_id_ = 1;
  platform::Mutex mutex_;
  std::list<std::unique_ptr<Connection>> connections_;
};

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_SERVER_MDSERVER_H_
