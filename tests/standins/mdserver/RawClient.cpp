/*
 * Speaks the frame protocol step by step over one socket. Connect has to come first because it
 * stores the nonce of the server's challenge, which Authenticate needs for its proof; Call then
 * sends requests and matches replies by call id. SendRaw and Read go around these steps, so a test
 * can break the protocol at a chosen point.
 */
#include "RawClient.h"

#include "wire/Sha256.h"

bool RawClient::Connect(int port) {
  std::string error;
  if (!wtuxnet::ConnectTcp("127.0.0.1", port, kWaitMs, &socket_, &error)) return false;
  wtuxwire::FrameHeader header;
  std::string payload;
  if (Read(&header, &payload) != wtuxwire::ReadStatus::kOk || header.type != wtuxwire::kChallenge) {
    return false;
  }
  wtuxwire::PayloadReader reader(payload.data(), payload.size());
  // Nothing may follow the nonce, and its size must be exact, or the challenge is refused.
  return reader.Text8(&nonce_) && reader.Done() && nonce_.size() == wtuxwire::kNonceSize;
}

int RawClient::Authenticate(const std::string& password) {
  wtuxwire::PayloadWriter auth;
  auth.Text8("tester");
  auth.Text8("raw");
  // The password is the HMAC key and the nonce the message, so the password itself does not
  // travel.
  auth.Text8(wtuxwire::HmacSha256(password, nonce_));
  if (wtuxwire::SendFrame(socket_, wtuxwire::kAuth, 0, auth.payload(), kWaitMs) !=
      wtuxnet::IoStatus::kOk) {
    return -1;
  }
  wtuxwire::FrameHeader header;
  std::string payload;
  if (Read(&header, &payload) != wtuxwire::ReadStatus::kOk || header.type != wtuxwire::kAuthResult) {
    return -1;
  }
  std::uint32_t status = 0;
  std::string message;
  wtuxwire::PayloadReader reader(payload.data(), payload.size());
  if (!reader.U32(&status) || !reader.Text32(&message)) return -1;
  return static_cast<int>(status);
}

int RawClient::Call(const std::string& service, const std::string& data, std::string* reply) {
  wtuxwire::PayloadWriter call;
  call.Text8(service);
  call.U32(0);
  call.Text32(data);
  // The id is used up even when the call fails, so a late reply to it cannot pass for the answer
  // to the next call.
  const std::uint32_t id = next_id_++;
  if (wtuxwire::SendFrame(socket_, wtuxwire::kCall, id, call.payload(), kWaitMs) !=
      wtuxnet::IoStatus::kOk) {
    return -1;
  }
  wtuxwire::FrameHeader header;
  std::string payload;
  if (Read(&header, &payload) != wtuxwire::ReadStatus::kOk || header.type != wtuxwire::kReply ||
      header.call_id != id) {
    return -1;
  }
  std::uint32_t status = 0, urcode = 0;
  wtuxwire::PayloadReader reader(payload.data(), payload.size());
  if (!reader.U32(&status) || !reader.U32(&urcode) || !reader.Text32(reply) || !reader.Done()) {
    return -1;
  }
  return static_cast<int>(status);
}

bool RawClient::SendRaw(const std::string& bytes) {
  return wtuxnet::SendAll(socket_, bytes.data(), bytes.size(), kWaitMs) == wtuxnet::IoStatus::kOk;
}

wtuxwire::ReadStatus RawClient::Read(wtuxwire::FrameHeader* header, std::string* payload) {
  const char* reason = nullptr;
  return wtuxwire::ReadFrame(socket_, kWaitMs, header, payload, &reason);
}

bool RawClient::ExpectErrorThenClose(std::string* message) {
  message->clear();
  wtuxwire::FrameHeader header;
  std::string payload;
  wtuxwire::ReadStatus status = Read(&header, &payload);
  // The first read may find an error frame or the close itself; after an error frame the close
  // must follow. A timeout is neither and gives false, and `message` stays empty when no error
  // frame came.
  if (status == wtuxwire::ReadStatus::kOk) {
    if (header.type != wtuxwire::kError) return false;
    wtuxwire::PayloadReader reader(payload.data(), payload.size());
    if (!reader.Text32(message)) return false;
    status = Read(&header, &payload);
  }
  return status == wtuxwire::ReadStatus::kClosed;
}
