/*
 * Exercises the wire layer from the bottom up: digest and MAC, the frame header codec, the payload
 * reader and writer, and last whole frames over a loopback TCP connection. The codec tests first
 * feed well-formed bytes back to the decoder, then damaged or shortened copies that it must
 * refuse. The socket test runs a sender thread against a client in the test's own thread. Both
 * sides walk the same list of frames and count call ids from 1, so a lost or reordered frame shows
 * up as a mismatch.
 */
#include "wire/Frame.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "wire/Sha256.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned loop variable matters: as a signed char, a byte from 0x80 up would be negative
  // and index before the table. 0xba gives 11 and 10, hence "ba".
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

TEST(WtuxWireTest, Sha256AndHmacMatchTheirPublishedVectors) {
  // These 56 bytes are one more than a 64-byte block can hold beside its padding and length, so
  // the digest has to run over a second block.
  const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(Hex(wtuxwire::Sha256("abc", 3)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(wtuxwire::Sha256("", 0)),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(wtuxwire::Sha256(two_blocks.data(), two_blocks.size())),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Hex(wtuxwire::HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_TRUE(wtuxwire::ConstantTimeEquals("abc", "abc"));
  EXPECT_FALSE(wtuxwire::ConstantTimeEquals("abc", "abd"));
  EXPECT_FALSE(wtuxwire::ConstantTimeEquals("abc", "ab"));
}

TEST(WtuxWireTest, HeaderRoundTripsAndBadHeadersAreNamed) {
  char bytes[wtuxwire::kFrameHeaderSize];
  wtuxwire::EncodeFrameHeader(wtuxwire::kReply, 0x01020304u, 77, bytes);
  wtuxwire::FrameHeader header;
  ASSERT_EQ(wtuxwire::DecodeFrameHeader(bytes, &header), nullptr);
  EXPECT_EQ(header.type, wtuxwire::kReply);
  EXPECT_EQ(header.call_id, 0x01020304u);
  EXPECT_EQ(header.length, 77u);

  struct Case {
    int offset;
    char byte;
    const char* reason;
  };
  const Case cases[] = {
      {0, 'W', "wrong magic"},       {4, 2, "unsupported version"}, {5, 0, "unknown type"},
      {5, 7, "unknown type"},        {6, 1, "reserved bytes"},      {12, 0x02, "payload too long"},
  };
  for (const Case& c : cases) {
    char bad[wtuxwire::kFrameHeaderSize];
    // Starting from the good header for each case keeps one damaged byte from hiding the next; the
    // reason returned can then come from that byte alone.
    std::copy(bytes, bytes + sizeof bad, bad);
    bad[c.offset] = c.byte;
    const char* reason = wtuxwire::DecodeFrameHeader(bad, &header);
    ASSERT_NE(reason, nullptr) << c.reason;
    EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << reason;
  }
}

TEST(WtuxWireTest, PayloadReaderChecksEveryLength) {
  wtuxwire::PayloadWriter writer;
  writer.Text8("svc");
  writer.U32(5);
  writer.Text32("data");
  const std::string payload = writer.payload();
  {
    wtuxwire::PayloadReader reader(payload.data(), payload.size());
    std::string service, data;
    std::uint32_t flags = 0;
    ASSERT_TRUE(reader.Text8(&service) && reader.U32(&flags) && reader.Text32(&data));
    EXPECT_TRUE(reader.Done());
    EXPECT_EQ(service, "svc");
    EXPECT_EQ(flags, 5u);
    EXPECT_EQ(data, "data");
  }
  // Tries every proper prefix of the payload, so the cut falls in length fields as well as in
  // texts. The && chain stops at the first read that fails.
  for (std::size_t cut = 0; cut < payload.size(); ++cut) {
    wtuxwire::PayloadReader reader(payload.data(), cut);
    std::string service, data;
    std::uint32_t flags = 0;
    const bool all = reader.Text8(&service) && reader.U32(&flags) && reader.Text32(&data);
    EXPECT_FALSE(all && reader.Done()) << cut;
  }
  // A length that claims more than is left.
  const std::string lying("\x00\x00\x10\x00" "abc", 7);
  // The four length bytes claim far more than the three bytes of "abc" behind them, so the read
  // must fail rather than run past the end.
  wtuxwire::PayloadReader reader(lying.data(), lying.size());
  std::string text;
  EXPECT_FALSE(reader.Text32(&text));
  EXPECT_FALSE(reader.Done());
  // In place, the same checks.
  wtuxwire::PayloadReader viewer(lying.data(), lying.size());
  const char* data = nullptr;
  std::size_t length = 0;
  EXPECT_FALSE(viewer.View32(&data, &length));
  wtuxwire::PayloadReader whole(payload.data(), payload.size());
  std::string service;
  std::uint32_t flags = 0;
  ASSERT_TRUE(whole.Text8(&service) && whole.U32(&flags) && whole.View32(&data, &length));
  EXPECT_TRUE(whole.Done());
  EXPECT_EQ(std::string(data, length), "data");
  // View32 hands out a pointer into the payload, not a copy: "data" is the last field, so it
  // starts 4 bytes before the end. The view lives no longer than the payload.
  EXPECT_EQ(data, payload.data() + payload.size() - 4);
}

// A frame sent in two parts over loopback arrives as the frame of the parts
// joined, also when the data is far larger than the socket's buffers.
TEST(WtuxWireTest, FramesSentInPartsArriveWhole) {
  wtuxnet::Socket listener;
  int port = 0;
  std::string error;
  // Port 0 lets the system pick a free port, which comes back in `port`. Listening before the
  // thread starts means the client cannot connect too early.
  ASSERT_TRUE(wtuxnet::ListenTcp("127.0.0.1", 0, &listener, &port, &error)) << error;
  std::string big(3 * 1024 * 1024 + 7, '\0');
  // The pattern repeats after 251 bytes, a prime, so a chunk of a power-of-two size that is lost,
  // doubled or moved changes the comparison.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  const struct {
    std::string prefix;
    std::string data;
  } frames[] = {{"head", big}, {"", "only data"}, {"only prefix", ""}, {"", ""}};
  // Sending needs a thread of its own: the first frame does not fit the socket buffers, so the
  // send waits until the client reads.
  std::thread sender([&] {
    wtuxnet::Socket peer;
    if (wtuxnet::AcceptConnection(listener, 5000, &peer) != wtuxnet::IoStatus::kOk) return;
    std::uint32_t id = 1;
    for (const auto& frame : frames) {
      if (wtuxwire::SendFrameParts(peer, wtuxwire::kReply, id++, frame.prefix, frame.data.data(),
                                   frame.data.size(), 5000) != wtuxnet::IoStatus::kOk) {
        return;
      }
    }
  });
  wtuxnet::Socket client;
  ASSERT_TRUE(wtuxnet::ConnectTcp("127.0.0.1", port, 5000, &client, &error)) << error;
  // Reused for all frames, so ReadFrame must replace the old content: the last frame is empty and
  // follows "only prefix".
  std::string payload;
  std::uint32_t id = 1;
  for (const auto& frame : frames) {
    wtuxwire::FrameHeader header;
    const char* reason = nullptr;
    ASSERT_EQ(wtuxwire::ReadFrame(client, 5000, &header, &payload, &reason),
              wtuxwire::ReadStatus::kOk);
    EXPECT_EQ(header.type, wtuxwire::kReply);
    EXPECT_EQ(header.call_id, id++);
    EXPECT_TRUE(payload == frame.prefix + frame.data) << header.call_id;
  }
  sender.join();
}

}  // namespace
