/*
 * Speaks the client side of a framed call protocol over one TCP connection. Join performs the
 * challenge and password handshake and hands over a connected context; Send then numbers each call
 * and Receive matches replies to those numbers, in whatever order they come. An id moves from
 * outstanding_ to arrived_ when its reply is read while another is awaited, or to abandoned_ when
 * the caller gives up on it. A reply that fits none of these, or a failed transfer, ends the
 * context for good.
 */
#include "client/ClientContext.h"

#include "service/Atmi.h"
#include "wire/Frame.h"
#include "wire/Sha256.h"

namespace wtuxclient {
namespace {

using wtuxwire::ReadStatus;

// Milliseconds left until `deadline` (negative: no limit).
int Left(std::int64_t deadline) {
  // Passes "no limit" on as -1, while an expired deadline gives 0, so lateness never turns into an
  // endless wait.
  if (deadline < 0) return -1;
  const std::int64_t left = deadline - wtuxnet::MonotonicMillis();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

int ClientContext::Join(const std::string& host, int port, const std::string& user,
                        const std::string& client, const std::string& password, int timeout_ms,
                        std::unique_ptr<ClientContext>* out) {
  if (!wtuxnet::StartSockets()) return TPEOS;
  // One deadline covers connecting and all handshake frames; each later step gets only what
  // remains.
  const std::int64_t deadline = wtuxnet::MonotonicMillis() + timeout_ms;
  wtuxnet::Socket socket;
  std::string error;
  if (!wtuxnet::ConnectTcp(host, port, timeout_ms, &socket, &error)) return TPESYSTEM;

  wtuxwire::FrameHeader header;
  std::string payload;
  const char* reason = nullptr;
  if (wtuxwire::ReadFrame(socket, Left(deadline), &header, &payload, &reason) != ReadStatus::kOk ||
      header.type != wtuxwire::kChallenge) {
    return TPESYSTEM;
  }
  std::string nonce;
  wtuxwire::PayloadReader challenge(payload.data(), payload.size());
  if (!challenge.Text8(&nonce) || !challenge.Done() || nonce.size() != wtuxwire::kNonceSize) {
    return TPESYSTEM;
  }

  wtuxwire::PayloadWriter auth;
  auth.Text8(user);
  auth.Text8(client);
  // The password is the HMAC key and the server's nonce the message, so the password itself is not
  // sent and the proof changes with the nonce.
  auth.Text8(wtuxwire::HmacSha256(password, nonce));
  if (wtuxwire::SendFrame(socket, wtuxwire::kAuth, 0, auth.payload(), Left(deadline)) !=
      wtuxnet::IoStatus::kOk) {
    return TPESYSTEM;
  }
  if (wtuxwire::ReadFrame(socket, Left(deadline), &header, &payload, &reason) != ReadStatus::kOk ||
      header.type != wtuxwire::kAuthResult) {
    return TPESYSTEM;
  }
  std::uint32_t status = 0;
  std::string message;
  wtuxwire::PayloadReader verdict(payload.data(), payload.size());
  if (!verdict.U32(&status) || !verdict.Text32(&message) || !verdict.Done()) return TPESYSTEM;
  // Only this refusal keeps its own code; every other non-zero status becomes TPESYSTEM, and the
  // message text is parsed but not passed on.
  if (status == static_cast<std::uint32_t>(TPEPERM)) return TPEPERM;
  if (status != 0) return TPESYSTEM;
  out->reset(new ClientContext(std::move(socket)));
  return 0;
}

// Also drops replies that had arrived but were not collected. Returns TPESYSTEM so that callers
// can return its result directly.
int ClientContext::Break() {
  broken_ = true;
  socket_.Close();
  outstanding_.clear();
  arrived_.clear();
  abandoned_.clear();
  return TPESYSTEM;
}

int ClientContext::Send(const std::string& service, const char* data, std::size_t length,
                        long flags, int timeout_ms, std::uint32_t* call_id) {
  if (broken_) return TPESYSTEM;
  // Checked before an id is used or a byte sent, so an oversized call leaves the context usable.
  if (length + service.size() + 16 > wtuxwire::kMaxFramePayload) return TPELIMIT;
  // The service, the flags and the data's length; the data follows from
  // the caller's buffer.
  wtuxwire::PayloadWriter call;
  call.Text8(service);
  call.U32(static_cast<std::uint32_t>(flags));
  call.U32(static_cast<std::uint32_t>(length));
  const std::uint32_t id = next_call_id_++;
  // Id 0 means "any call" in Receive, so after 4294967295 the counter skips it and continues at 1.
  if (next_call_id_ == 0) next_call_id_ = 1;
  if (wtuxwire::SendFrameParts(socket_, wtuxwire::kCall, id, call.payload(), data, length,
                               timeout_ms) != wtuxnet::IoStatus::kOk) {
    return Break();
  }
  outstanding_.insert(id);
  *call_id = id;
  return 0;
}

int ClientContext::Receive(std::uint32_t call_id, int timeout_ms, std::uint32_t* got_id,
                           CallReply* reply) {
  if (broken_) return TPESYSTEM;
  // For "any", the map's order decides: the lowest id comes first, not the earliest arrival.
  auto ready = call_id == 0 ? arrived_.begin() : arrived_.find(call_id);
  if (ready != arrived_.end()) {
    *got_id = ready->first;
    *reply = std::move(ready->second);
    arrived_.erase(ready);
    return 0;
  }
  // Must follow the search of arrived_, because ids parked there have already left outstanding_.
  if (call_id == 0 ? outstanding_.empty() : outstanding_.count(call_id) == 0) return TPEBADDESC;

  const std::int64_t deadline = timeout_ms < 0 ? -1 : wtuxnet::MonotonicMillis() + timeout_ms;
  for (;;) {
    wtuxwire::FrameHeader header;
    std::string payload;
    payload.swap(read_buffer_);
    const char* reason = nullptr;
    const ReadStatus status = wtuxwire::ReadFrame(socket_, Left(deadline), &header, &payload, &reason);
    // The call stays outstanding, so the caller can wait for it again or abandon it.
    if (status == ReadStatus::kTimeout) return TPETIME;
    if (status != ReadStatus::kOk || header.type != wtuxwire::kReply) return Break();

    CallReply answer;
    std::uint32_t answer_status = 0;
    std::uint32_t urcode = 0;
    const char* data = nullptr;
    wtuxwire::PayloadReader reader(payload.data(), payload.size());
    if (!reader.U32(&answer_status) || !reader.U32(&urcode) ||
        !reader.View32(&data, &answer.data_length) || !reader.Done()) {
      return Break();
    }
    // An offset survives the move below; a pointer might not, since short strings keep their bytes
    // inside the object.
    answer.data_offset = static_cast<std::size_t>(data - payload.data());
    answer.payload = std::move(payload);
    answer.status = static_cast<int>(answer_status);
    // Going through int32 keeps the sign where long has 64 bits: 0xFFFFFFFF becomes -1, not
    // 4294967295.
    answer.urcode = static_cast<long>(static_cast<std::int32_t>(urcode));
    if (abandoned_.erase(header.call_id) != 0) {
      Recycle(&answer.payload);
      continue;
    }
    if (outstanding_.erase(header.call_id) == 0) return Break();  // a reply nobody asked for
    if (call_id == 0 || header.call_id == call_id) {
      *got_id = header.call_id;
      *reply = std::move(answer);
      return 0;
    }
    // Parked for a later Receive; the loop goes on with the time that is left.
    arrived_[header.call_id] = std::move(answer);
  }
}

void ClientContext::Recycle(std::string* payload) {
  // Keeps the larger of the two buffers, so a small reply does not displace memory grown for a big
  // one.
  if (payload->capacity() > read_buffer_.capacity()) read_buffer_.swap(*payload);
}

void ClientContext::Abandon(std::uint32_t call_id) {
  // Remembering the id matters: without it, the late reply would count as unrequested and break
  // the connection.
  if (outstanding_.erase(call_id) != 0) abandoned_.insert(call_id);
  arrived_.erase(call_id);
}

}  // namespace wtuxclient
