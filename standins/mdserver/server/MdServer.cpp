/*
 * Accepts TCP clients on the thread that calls Run and gives each one a thread of its own, which
 * authenticates it and then answers its calls one at a time until a read, a check or a send fails.
 * The two sides share connections_ and the slot flags under mutex_, and the atomic finished flag
 * tells Run's thread which connections it can join and free. Start must succeed before Run, since
 * Run waits on the listener that Start opens. Stop shuts the sockets down to end the serving
 * threads, then joins them.
 */
#include "server/MdServer.h"

#include <cstdio>

#include "database/QuoteDatabase.h"
#include "hqservice/MarketDataService.h"
#include "server/PreparedReply.h"
#include "platform/clock.h"
#include "service/Atmi.h"
#include "service/MarketDataColumns.h"
#include "wire/Frame.h"
#include "wire/Sha256.h"

namespace mdserver {
namespace {

using wtuxwire::ReadStatus;

const int kSendTimeoutMs = 10000;
// Also bounds how long a finished connection waits to be reaped when no client arrives, because
// each pass of Run's loop that does not return ends with Reap.
const int kAcceptPollMs = 200;
const char kTooManyClients[] = "too many clients";
const char kNotAuthenticated[] = "authentication expected";
const char kPasswordRefused[] = "invalid password";
const char kAuthenticated[] = "welcome";
const char kBadCall[] = "bad call payload";
const char kUnexpectedFrame[] = "unexpected frame type";
const char kNoRandom[] = "server cannot make a challenge";
const char kAuthTimedOut[] = "not authenticated in time";
const char kSlotTaken[] = "not authenticated; its slot went to a newer client";
// A refusal to a client that has stopped reading is not waited for long.
const int kRefusalSendTimeoutMs = 200;

// The result of the send is ignored because callers give the connection up right after it, whether
// or not the message arrived.
void SendError(const wtuxnet::Socket& socket, const char* message,
               int timeout_ms = kSendTimeoutMs) {
  wtuxwire::PayloadWriter error;
  error.Text32(message);
  wtuxwire::SendFrame(socket, wtuxwire::kError, 0, error.payload(), timeout_ms);
}

void Note(int id, const char* what, const char* detail = "") {
  std::fprintf(stderr, "vexa-mdserver: client %d: %s%s%s\n", id, what, detail[0] ? ": " : "",
               detail);
}

}  // namespace

MdServer::MdServer(const ServerOptions& options, QuoteFeed* feed)
    : options_(options), feed_(feed) {}

MdServer::~MdServer() { Stop(); }

bool MdServer::Start(std::string* error) {
  if (!wtuxnet::StartSockets()) {
    *error = "sockets unavailable";
    return false;
  }
  return wtuxnet::ListenTcp(options_.host, options_.port, &listener_, &port_, error);
}

void MdServer::Run(std::intptr_t stop_handle, bool watch_stdin) {
  // The order matters: WaitReadable returns the index of the ready handle, and the tests below
  // rely on 0 for stop, 1 for the listener and 2 for standard input. Leaving standard input last
  // lets a count of 2 exclude it.
  std::intptr_t handles[3] = {stop_handle, listener_.handle(), StandardInputHandle()};
  const int count = watch_stdin ? 3 : 2;
  for (;;) {
    if (StopRequested()) return;
    const int ready = wtuxnet::WaitReadable(handles, count, kAcceptPollMs);
    if (ready == 0) return;
    if (ready == -2) {
      std::fprintf(stderr, "vexa-mdserver: waiting for clients failed; stopping\n");
      return;
    }
    if (ready == 1) AcceptOne();
    // Waiting input has to be consumed even though it is ignored, or the handle would stay
    // readable and the loop would spin.
    if (ready == 2 && !DrainStandardInput()) return;
    Reap(false);
  }
}

// With 64 clients and a negative reserve, 64 / 4 = 16 slots are reserved and 48 connections may
// wait. The floor of 1 keeps a reserve as large as max_clients from shutting out newcomers, who
// all start unauthenticated.
int MdServer::PendingLimit() const {
  const int reserved =
      options_.reserved_clients >= 0 ? options_.reserved_clients : options_.max_clients / 4;
  const int limit = options_.max_clients - reserved;
  return limit > 1 ? limit : 1;
}

bool MdServer::MakeRoomLocked() {
  int held = 0;
  int pending = 0;
  Connection* oldest_pending = nullptr;
  for (const auto& connection : connections_) {
    // Evicted and finished connections stay in the list until they are reaped, but their slots are
    // already free.
    if (connection->evicted || connection->finished) continue;
    ++held;
    if (!connection->authenticated) {
      ++pending;
      // New connections are appended, so the first waiting one found is the one accepted earliest.
      if (oldest_pending == nullptr) oldest_pending = connection.get();
    }
  }
  // Either limit forces an eviction. With 64 slots and a pending limit of 48, 48 waiting and 10
  // authenticated clients cost the oldest waiting one its slot, although only 58 slots are held.
  if (pending < PendingLimit() && held < options_.max_clients) return true;
  if (oldest_pending == nullptr) return false;
  oldest_pending->evicted = true;
  // Only shuts the socket down, since the connection's own thread may still be using it; that
  // thread then ends and Reap frees the connection.
  oldest_pending->socket.Shutdown();
  Note(oldest_pending->id, "dropped", kSlotTaken);
  return true;
}

void MdServer::AcceptOne() {
  wtuxnet::Socket client;
  if (wtuxnet::AcceptConnection(listener_, 0, &client) != wtuxnet::IoStatus::kOk) return;
  {
    platform::MutexLock guard(&mutex_);
    if (MakeRoomLocked()) {
      std::unique_ptr<Connection> connection(new Connection);
      connection->server = this;
      connection->socket = std::move(client);
      connection->id = next_id_++;
      Connection* raw = connection.get();
      connections_.push_back(std::move(connection));
      if (raw->thread.Start(&MdServer::ServeThread, raw)) return;
      // Takes the socket back so that the refusal below can still be sent. The mutex has been held
      // since push_back, so pop_back removes this same connection.
      client = std::move(raw->socket);
      connections_.pop_back();
    }
  }
  // Runs after the lock is released, so a client slow to read its refusal does not hold up threads
  // that need mutex_ to authenticate. The id 0 stands for a connection that is not served.
  Note(0, "refused", kTooManyClients);
  SendError(client, kTooManyClients, kRefusalSendTimeoutMs);
}

void MdServer::ServeThread(void* connection) {
  auto* c = static_cast<Connection*>(connection);
  c->server->Serve(c);
  // The peer sees the end at once; the handle closes when reaped.
  c->socket.Shutdown();
  // Set last, so that when Reap(false) joins this thread there is nothing left for it to do but
  // return.
  c->finished = true;
}

bool MdServer::Authenticate(Connection* connection) {
  const wtuxnet::Socket& socket = connection->socket;
  std::string nonce(wtuxwire::kNonceSize, '\0');
  if (!SystemRandomBytes(&nonce[0], nonce.size())) {
    SendError(socket, kNoRandom);
    return false;
  }
  wtuxwire::PayloadWriter challenge;
  challenge.Text8(nonce);
  if (wtuxwire::SendFrame(socket, wtuxwire::kChallenge, 0, challenge.payload(), kSendTimeoutMs) !=
      wtuxnet::IoStatus::kOk) {
    return false;
  }
  wtuxwire::FrameHeader header;
  std::string payload;
  const char* reason = nullptr;
  const ReadStatus status =
      wtuxwire::ReadFrame(socket, options_.auth_timeout_ms, &header, &payload, &reason);
  if (status == ReadStatus::kBadFrame) {
    Note(connection->id, "dropped", reason);
    SendError(socket, reason);
    return false;
  }
  if (status == ReadStatus::kTimeout) {
    Note(connection->id, "dropped", kAuthTimedOut);
    SendError(socket, kAuthTimedOut, kRefusalSendTimeoutMs);
    return false;
  }
  if (status != ReadStatus::kOk) return false;
  std::string user, client, proof;
  wtuxwire::PayloadReader reader(payload.data(), payload.size());
  if (header.type != wtuxwire::kAuth || !reader.Text8(&user) || !reader.Text8(&client) ||
      !reader.Text8(&proof) || !reader.Done()) {
    Note(connection->id, "dropped", kNotAuthenticated);
    SendError(socket, kNotAuthenticated);
    return false;
  }
  // The client proves that it knows the password without sending it: the proof must equal the HMAC
  // computed here from the password and this connection's fresh nonce, so a proof recorded earlier
  // does not fit a new challenge.
  const bool accepted =
      wtuxwire::ConstantTimeEquals(proof, wtuxwire::HmacSha256(options_.password, nonce));
  if (accepted) {
    // A connection whose slot was given away is not served.
    platform::MutexLock guard(&mutex_);
    // The mutex settles the race with MakeRoomLocked: if eviction came first, the client gets no
    // verdict; if this block came first, the connection counts as authenticated and is no longer a
    // candidate for eviction.
    if (connection->evicted) return false;
    connection->authenticated = true;
  }
  wtuxwire::PayloadWriter verdict;
  verdict.U32(accepted ? 0u : static_cast<std::uint32_t>(TPEPERM));
  verdict.Text32(accepted ? kAuthenticated : kPasswordRefused);
  wtuxwire::SendFrame(socket, wtuxwire::kAuthResult, 0, verdict.payload(), kSendTimeoutMs);
  if (!accepted) Note(connection->id, "password refused for user", user.c_str());
  return accepted;
}

void MdServer::Serve(Connection* connection) {
  if (!Authenticate(connection)) return;
  const wtuxnet::Socket& socket = connection->socket;
  // Used again call after call: a connection's large replies reuse their
  // memory.
  std::string payload;
  std::string data;
  // feed_ may be null when a database is served; the constructor only stores the pointer, and the
  // from_database tests below keep Serve and Prepare from being called then.
  PreparedReply prepared(feed_);
  const bool from_database = !options_.quote_database.empty();
  QuoteDatabase database(options_.quote_database);
  for (;;) {
    wtuxwire::FrameHeader header;
    const char* reason = nullptr;
    const ReadStatus status = wtuxwire::ReadFrame(socket, -1, &header, &payload, &reason);
    if (status == ReadStatus::kBadFrame) {
      Note(connection->id, "dropped", reason);
      SendError(socket, reason);
      return;
    }
    if (status != ReadStatus::kOk) return;
    if (header.type != wtuxwire::kCall) {
      Note(connection->id, "dropped", kUnexpectedFrame);
      SendError(socket, kUnexpectedFrame);
      return;
    }
    std::string service;
    std::uint32_t flags = 0;
    // Will point into payload, so payload must stay unchanged until Prepare has used the request
    // at the end of the loop.
    const char* request = nullptr;
    std::size_t request_length = 0;
    wtuxwire::PayloadReader reader(payload.data(), payload.size());
    if (!reader.Text8(&service) || !reader.U32(&flags) || !reader.View32(&request, &request_length) ||
        !reader.Done()) {
      Note(connection->id, "dropped", kBadCall);
      SendError(socket, kBadCall);
      return;
    }
    // The reply's status, user return code and data length; the data
    // follows from where it was built.
    wtuxwire::PayloadWriter prefix;
    if (service == kMarketDataService) {
      if (options_.reply_delay_ms > 0) {
        platform::SystemClock()->SleepMilliseconds(static_cast<std::uint32_t>(options_.reply_delay_ms));
      }
      if (from_database) {
        // Scoped to this block, so the read of the database is over before the reply goes out and
        // does not last as long as a slow send.
        QuoteDatabase::Read quotes(&database);
        AnswerMarketData(&quotes, request, request_length, &data);
      } else {
        prepared.Serve(request, request_length, &data);
      }
      // Status 0 means that the service ran; a request it could not answer still gets 0 here, with
      // the error carried in the data.
      prefix.U32(0);
    } else {
      // The buffer still holds the previous call's reply, which would otherwise be sent again. An
      // unknown service does not end the connection.
      data.clear();
      prefix.U32(static_cast<std::uint32_t>(TPENOENT));
    }
    prefix.U32(0);
    prefix.U32(static_cast<std::uint32_t>(data.size()));
    // For 500 bytes of data the prefix holds 0, 0 and 500, 12 bytes in all, followed by the data.
    // The call's own id is returned with it.
    if (wtuxwire::SendFrameParts(socket, wtuxwire::kReply, header.call_id, prefix.payload(),
                                 data.data(), data.size(), kSendTimeoutMs) !=
        wtuxnet::IoStatus::kOk) {
      return;
    }
    // Comes after the send, so that the work falls between calls. Database replies are not made
    // ahead because they must show the table as it stands at each request.
    if (service == kMarketDataService && !from_database) prepared.Prepare(request, request_length);
  }
}

void MdServer::Reap(bool all) {
  // Connections are moved out under the lock but joined after it is released: a thread still in
  // Authenticate may need mutex_ to finish, and joining it with the lock held would deadlock. They
  // are freed when this list goes out of scope, after the joins.
  std::list<std::unique_ptr<Connection>> done;
  {
    platform::MutexLock guard(&mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (all || (*it)->finished) {
        done.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& connection : done) connection->thread.Join();
}

// Shutting the sockets down comes before Reap(true), which would otherwise wait for threads
// blocked on reading. A second call, as from the destructor after an explicit Stop, finds no
// connections left.
void MdServer::Stop() {
  listener_.Close();
  {
    platform::MutexLock guard(&mutex_);
    for (auto& connection : connections_) connection->socket.Shutdown();
  }
  Reap(true);
}

}  // namespace mdserver
