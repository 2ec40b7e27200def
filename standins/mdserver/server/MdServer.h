// The market-data server: accepts stand-in Tuxedo clients on a TCP port,
// checks each one's proof of the application password, and serves
// "HQTRAN_BATCH" from the simulated feed or, when given one, from the
// trading database as it stands at each request.  One thread per connection, at
// most `max_clients` at once.  A connection that has not authenticated
// within `auth_timeout_ms` is dropped, and such connections hold at most
// the slots that `reserved_clients` leaves: a newcomer beyond that share
// takes the slot of the one that has waited longest, so that idle strangers
// cannot keep real clients out.  A client beyond the limit when every slot
// is held by authenticated clients, a client that sends a bad frame and a
// client that does not authenticate in time are told why (a kError frame)
// and dropped.  Nothing a client sends stops the server.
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
  // Slots that connections not yet authenticated never hold; negative: a
  // quarter of max_clients.  Unauthenticated connections always get at
  // least one slot.
  int reserved_clients = -1;
  int auth_timeout_ms = 2000;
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
    // Guarded by the server's mutex_.
    bool authenticated = false;
    bool evicted = false;  // its slot went to a newer connection
  };

  static void ServeThread(void* connection);
  void Serve(Connection* connection);
  bool Authenticate(Connection* connection);
  void AcceptOne();
  // The most connections that may wait for their authentication at once.
  int PendingLimit() const;
  // Makes room for a newcomer.  Returns false when every slot is held by
  // an authenticated client; otherwise, when the waiting connections have
  // their share or all slots are taken, the one accepted first is shut
  // down and no longer counted.  REQUIRES: mutex_ held.
  bool MakeRoomLocked();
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
