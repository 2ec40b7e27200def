// The frames between the stand-in Tuxedo client and its servers.
//
//   header (16 bytes): magic "VXTX", version 1, type, two zero bytes, the
//   call id (big-endian 32 bits), the payload length (big-endian 32 bits);
//   then the payload.
//
// Conversation: the server opens with kChallenge (a random nonce); the
// client answers kAuth (user name, client name, HMAC-SHA-256 of the nonce
// under the password); the server answers kAuthResult.  Then the client
// sends kCall frames and the server answers each with a kReply of the same
// call id, in order.  A side that receives a bad frame sends kError with the
// reason, when it can, and closes the connection.
#ifndef STANDINS_WTUXWS32_WIRE_FRAME_H_
#define STANDINS_WTUXWS32_WIRE_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Socket.h"

namespace wtuxwire {

constexpr std::size_t kFrameHeaderSize = 16;
constexpr std::uint8_t kFrameVersion = 1;
// The largest payload either side accepts (a reply of a few thousand
// quotes is about a megabyte).
constexpr std::uint32_t kMaxFramePayload = 32u * 1024u * 1024u;
constexpr std::size_t kNonceSize = 16;

enum FrameType : std::uint8_t {
  kChallenge = 1,   // nonce (text8)
  kAuth = 2,        // user (text8), client (text8), proof (text8)
  kAuthResult = 3,  // status (u32: 0 or a TP error number), message (text32)
  kCall = 4,        // service (text8), flags (u32), data (text32)
  kReply = 5,       // status (u32), user return code (u32), data (text32)
  kError = 6,       // message (text32)
};

struct FrameHeader {
  std::uint8_t type = 0;
  std::uint32_t call_id = 0;
  std::uint32_t length = 0;
};

// Writes the 16-byte header of a frame.
void EncodeFrameHeader(std::uint8_t type, std::uint32_t call_id, std::uint32_t length,
                       char out[kFrameHeaderSize]);

// Checks and decodes a received header.  Returns null when it is sound,
// otherwise the reason (bad magic, version, type or length).
const char* DecodeFrameHeader(const char in[kFrameHeaderSize], FrameHeader* out);

// Builds a payload.
class PayloadWriter {
 public:
  void U32(std::uint32_t value);
  // A text of at most 255 bytes after a one-byte length (longer is cut).
  void Text8(const std::string& text);
  // A text after a four-byte length.
  void Text32(const std::string& text);
  const std::string& payload() const { return payload_; }

 private:
  std::string payload_;
};

// Reads a payload; every length is checked against what is left.  After
// the first failure every read fails.
class PayloadReader {
 public:
  PayloadReader(const char* data, std::size_t length) : data_(data), left_(length) {}
  bool U32(std::uint32_t* value);
  bool Text8(std::string* text);
  bool Text32(std::string* text);
  // A text after a four-byte length, left in place: `*data` points into
  // the payload.
  bool View32(const char** data, std::size_t* length);
  // True when every read succeeded and the payload is used up.
  bool Done() const { return ok_ && left_ == 0; }

 private:
  bool Take(std::size_t count, const char** bytes);
  const char* data_;
  std::size_t left_;
  bool ok_ = true;
};

// Result of reading a frame.
enum class ReadStatus { kOk, kTimeout, kClosed, kError, kBadFrame };

// Sends one frame within `timeout_ms` (negative: without limit).
wtuxnet::IoStatus SendFrame(const wtuxnet::Socket& socket, std::uint8_t type,
                            std::uint32_t call_id, const std::string& payload, int timeout_ms);

// Sends one frame whose payload is `prefix` followed by the `length` bytes
// at `data`, without joining them first.
wtuxnet::IoStatus SendFrameParts(const wtuxnet::Socket& socket, std::uint8_t type,
                                 std::uint32_t call_id, const std::string& prefix,
                                 const char* data, std::size_t length, int timeout_ms);

// Reads one frame within `timeout_ms` (negative: without limit) for the
// whole frame.  kBadFrame: the header was refused and `*reason` says why;
// nothing more of the connection should be read.  `*payload` is replaced;
// a string used again keeps its memory.
ReadStatus ReadFrame(const wtuxnet::Socket& socket, int timeout_ms, FrameHeader* header,
                     std::string* payload, const char** reason);

}  // namespace wtuxwire

#endif  // STANDINS_WTUXWS32_WIRE_FRAME_H_
