/*
 * Turns frames into bytes on a socket and back. Sending checks the payload size, encodes the
 * header and passes header and payload to one gathering send; reading takes exactly one header,
 * checks it, and then collects the announced payload in the caller's string. PayloadWriter and
 * PayloadReader handle only the contents of a payload and touch no socket. They share the
 * big-endian helpers with the header code, so all 32-bit numbers have the same byte order.
 */
#include "wire/Frame.h"

#include <cstring>

namespace wtuxwire {
namespace {

const char kMagic[4] = {'V', 'X', 'T', 'X'};
const char kBadMagic[] = "bad frame: wrong magic";
const char kBadVersion[] = "bad frame: unsupported version";
const char kBadType[] = "bad frame: unknown type";
const char kBadReserved[] = "bad frame: reserved bytes not zero";
const char kTooLong[] = "bad frame: payload too long";
const std::size_t kReadChunk = 64 * 1024;

// Shifts give the same order on any processor: 0x00000102 becomes the bytes 00 00 01 02.
void PutU32(std::uint32_t value, char* out) {
  out[0] = static_cast<char>(value >> 24);
  out[1] = static_cast<char>(value >> 16);
  out[2] = static_cast<char>(value >> 8);
  out[3] = static_cast<char>(value);
}

// The bytes are read as unsigned because a plain char of 0xFF may be negative and would then spoil
// the higher bits.
std::uint32_t GetU32(const char* in) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(in);
  return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
         (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
}

ReadStatus FromIo(wtuxnet::IoStatus status) {
  switch (status) {
    case wtuxnet::IoStatus::kOk: return ReadStatus::kOk;
    case wtuxnet::IoStatus::kTimeout: return ReadStatus::kTimeout;
    case wtuxnet::IoStatus::kClosed: return ReadStatus::kClosed;
    case wtuxnet::IoStatus::kError: break;
  }
  return ReadStatus::kError;
}

}  // namespace

void EncodeFrameHeader(std::uint8_t type, std::uint32_t call_id, std::uint32_t length,
                       char out[kFrameHeaderSize]) {
  std::memcpy(out, kMagic, sizeof kMagic);
  out[4] = static_cast<char>(kFrameVersion);
  out[5] = static_cast<char>(type);
  out[6] = 0;
  out[7] = 0;
  PutU32(call_id, out + 8);
  PutU32(length, out + 12);
}

// `*out` is written only after all checks have passed, so a refused header leaves it as it was.
const char* DecodeFrameHeader(const char in[kFrameHeaderSize], FrameHeader* out) {
  if (std::memcmp(in, kMagic, sizeof kMagic) != 0) return kBadMagic;
  if (static_cast<std::uint8_t>(in[4]) != kFrameVersion) return kBadVersion;
  const std::uint8_t type = static_cast<std::uint8_t>(in[5]);
  // Relies on the frame types being numbered without gaps from kChallenge to kError. A type added
  // after kError is refused until this range is extended.
  if (type < kChallenge || type > kError) return kBadType;
  if (in[6] != 0 || in[7] != 0) return kBadReserved;
  const std::uint32_t length = GetU32(in + 12);
  // ReadFrame sizes its buffer from this length, so the limit has to be checked before the length
  // is passed on.
  if (length > kMaxFramePayload) return kTooLong;
  out->type = type;
  out->call_id = GetU32(in + 8);
  out->length = length;
  return nullptr;
}

void PayloadWriter::U32(std::uint32_t value) {
  char bytes[4];
  PutU32(value, bytes);
  payload_.append(bytes, sizeof bytes);
}

void PayloadWriter::Text8(const std::string& text) {
  // The length has to fit in one byte: a text of 300 bytes is written as the length 255 and its
  // first 255 bytes.
  const std::size_t length = text.size() > 255 ? 255 : text.size();
  payload_ += static_cast<char>(length);
  payload_.append(text.data(), length);
}

void PayloadWriter::Text32(const std::string& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  payload_ += text;
}

// All reads go through here, which makes the first failure stick. The count is compared with what
// is left before the pointer moves, so a huge length from the payload cannot carry it past the
// end.
bool PayloadReader::Take(std::size_t count, const char** bytes) {
  if (!ok_ || count > left_) {
    ok_ = false;
    return false;
  }
  *bytes = data_;
  data_ += count;
  left_ -= count;
  return true;
}

bool PayloadReader::U32(std::uint32_t* value) {
  const char* bytes = nullptr;
  if (!Take(4, &bytes)) return false;
  *value = GetU32(bytes);
  return true;
}

// `*text` changes only on success. If the length byte says 5 and 2 bytes follow, the second Take
// fails and the old text stays.
bool PayloadReader::Text8(std::string* text) {
  const char* bytes = nullptr;
  if (!Take(1, &bytes)) return false;
  const std::size_t length = static_cast<unsigned char>(bytes[0]);
  if (!Take(length, &bytes)) return false;
  text->assign(bytes, length);
  return true;
}

bool PayloadReader::Text32(std::string* text) {
  std::uint32_t length = 0;
  const char* bytes = nullptr;
  if (!U32(&length) || !Take(length, &bytes)) return false;
  text->assign(bytes, length);
  return true;
}

// The view copies nothing, so it is valid only as long as the payload's memory is neither changed
// nor freed.
bool PayloadReader::View32(const char** data, std::size_t* length) {
  std::uint32_t size = 0;
  if (!U32(&size) || !Take(size, data)) return false;
  *length = size;
  return true;
}

wtuxnet::IoStatus SendFrame(const wtuxnet::Socket& socket, std::uint8_t type,
                            std::uint32_t call_id, const std::string& payload, int timeout_ms) {
  return SendFrameParts(socket, type, call_id, std::string(), payload.data(), payload.size(),
                        timeout_ms);
}

wtuxnet::IoStatus SendFrameParts(const wtuxnet::Socket& socket, std::uint8_t type,
                                 std::uint32_t call_id, const std::string& prefix,
                                 const char* data, std::size_t length, int timeout_ms) {
  // Subtracting avoids an overflow that adding the two sizes could cause. With a prefix of 10
  // bytes, at most 33554422 bytes of data pass, and the sum below fits in 32 bits.
  if (prefix.size() > kMaxFramePayload || length > kMaxFramePayload - prefix.size()) {
    return wtuxnet::IoStatus::kError;
  }
  // The header and the prefix travel together, the data from where it is.
  std::string head(kFrameHeaderSize, '\0');
  EncodeFrameHeader(type, call_id, static_cast<std::uint32_t>(prefix.size() + length), &head[0]);
  head += prefix;
  return wtuxnet::SendAllParts(socket, head.data(), head.size(), data, length, timeout_ms);
}

ReadStatus ReadFrame(const wtuxnet::Socket& socket, int timeout_ms, FrameHeader* header,
                     std::string* payload, const char** reason) {
  *reason = nullptr;
  const std::int64_t start = wtuxnet::MonotonicMillis();
  char bytes[kFrameHeaderSize];
  ReadStatus status = FromIo(wtuxnet::ReceiveExact(socket, bytes, sizeof bytes, timeout_ms));
  if (status != ReadStatus::kOk) return status;
  *reason = DecodeFrameHeader(bytes, header);
  if (*reason != nullptr) return ReadStatus::kBadFrame;
  int left = timeout_ms;
  if (timeout_ms >= 0) {
    // The header's time is taken off the limit: of 1000 ms, a header that took 300 leaves 700 for
    // the payload.
    const std::int64_t spent = wtuxnet::MonotonicMillis() - start;
    left = spent >= timeout_ms ? 0 : static_cast<int>(timeout_ms - spent);
  }
  // The payload grows as its bytes arrive (at most doubling what came), so
  // a header that announces a large frame and sends nothing costs little
  // memory.  The room a string used again has already is read into as it
  // is, without being cleared first.
  const std::int64_t deadline = timeout_ms >= 0 ? wtuxnet::MonotonicMillis() + left : -1;
  std::size_t have = 0;
  while (have < header->length) {
    // A payload of 200 KiB is read in steps of 64, 64 and 72 KiB: the third step could be 128, but
    // only 72 are left.
    const std::size_t step = have > kReadChunk ? have : kReadChunk;
    const std::size_t chunk = header->length - have < step ? header->length - have : step;
    if (payload->size() < have + chunk) payload->resize(have + chunk);
    int wait = -1;
    if (deadline >= 0) {
      const std::int64_t remaining = deadline - wtuxnet::MonotonicMillis();
      // ReceiveExact takes a duration, so the time left is worked out anew for each chunk.
      wait = remaining > 0 ? static_cast<int>(remaining) : 0;
    }
    status = FromIo(wtuxnet::ReceiveExact(socket, &(*payload)[have], chunk, wait));
    if (status != ReadStatus::kOk) {
      // Keeps only the chunks that came in full; the bytes of the broken one are dropped.
      payload->resize(have);
      return status;
    }
    have += chunk;
  }
  // A string used again may be longer than this payload, so the old tail is cut off. A frame
  // without payload leaves it empty.
  payload->resize(have);
  return ReadStatus::kOk;
}

}  // namespace wtuxwire
