// Hostile and damaged replies: every one is rejected or read within its
// bounds, never past the end of the bytes given.  Each case is unpacked from
// a heap block of exactly its size so that the sanitizer build catches any
// stray read or write.
#include "service/Packer.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "service/PackedTextScan.h"

namespace {

// A reply of three quote rows with an error code column, as a server sends.
std::string ValidReply() {
  CPacker packer;
  packer.AddColumn("ErrCode");
  packer.AddColumn("ErrMsg");
  packer.AddColumn("vc_report_code");
  packer.AddColumn("en_last_price");
  const char* codes[] = {"10000001", "10000002", "10000003"};
  for (const char* code : codes) {
    packer.AddRow();
    packer.SetValue(0, "0");
    packer.SetValue(1, "");
    packer.SetValue(2, code);
    packer.SetValue(3, "0.1234");
  }
  return packer.Pack();
}

// Unpacks a private copy of exactly `text.size()` bytes and checks that
// whatever was accepted lies inside it.
int UnpackExact(const std::string& text, std::string* reason = nullptr) {
  std::unique_ptr<char[]> block(new char[text.size() == 0 ? 1 : text.size()]);
  if (!text.empty()) std::memcpy(block.get(), text.data(), text.size());
  CPacker packer;
  const int rows = packer.Unpack(block.get(), text.size());
  if (reason != nullptr) *reason = packer.RejectReason();
  const char* begin = block.get();
  const char* end = begin + text.size();
  for (int c = 0; c < packer.ColumnCount(); ++c) {
    const char* name = packer.ColumnName(c);
    EXPECT_TRUE(name >= begin && name < end);
  }
  for (int r = 0; r < packer.RowCount(); ++r) {
    for (int c = 0; c < packer.ColumnCount(); ++c) {
      const char* value = packer.GetValue(r, c);
      const int length = packer.GetValueLength(r, c);
      if (length == 0) continue;
      EXPECT_TRUE(value >= begin && value + length < end);
      EXPECT_EQ(value[length], '\0');
    }
  }
  return rows;
}

// Offsets in ValidReply(): marker 0, version 1, row count 2-4, column
// count 5, header length 6-8, first column's length byte 9.
const std::size_t kRowCountAt = 2;
const std::size_t kColumnCountAt = 5;
const std::size_t kHeaderLengthAt = 6;
const std::size_t kFirstColumnAt = 9;

std::size_t HeaderLength(const std::string& text) {
  std::uint32_t n = 0;
  for (int i = 2; i >= 0; --i) {
    n = n * 255 + (static_cast<unsigned char>(text[kHeaderLengthAt + i]) ^ 0xFF);
  }
  return n;
}

TEST(PackerRejectTest, TheValidReplyIsAccepted) {
  EXPECT_EQ(UnpackExact(ValidReply()), 3);
}

TEST(PackerRejectTest, RejectsEachMalformedForm) {
  const std::string valid = ValidReply();
  const std::size_t header = HeaderLength(valid);
  const std::size_t first_row = header;
  struct Case {
    const char* what;
    std::size_t offset;
    char byte;
  };
  const Case cases[] = {
      {"not the marker", 0, '<'},
      {"version byte 0x00", 1, '\0'},
      {"row count digit 0x00", kRowCountAt, '\0'},
      {"row count far too large", kRowCountAt + 2, '\x01'},
      {"column count 0", kColumnCountAt, '\xFF'},
      {"column count one too many", kColumnCountAt, '\xFA'},
      {"column count one too few", kColumnCountAt, '\xFC'},
      {"header length one more", kHeaderLengthAt, static_cast<char>((header + 1) ^ 0xFF)},
      {"header length one less", kHeaderLengthAt, static_cast<char>((header - 1) ^ 0xFF)},
      {"first name longer", kFirstColumnAt, '\xF0'},
      {"column separator replaced", kFirstColumnAt + 8, 'x'},
      {"field count too large", first_row + 3, '\x01'},
      {"first value length too large", first_row + 5, '\x01'},
      {"first value separator replaced", first_row + 4 + 8 + 1, 'x'},
  };
  for (const Case& c : cases) {
    std::string text = valid;
    ASSERT_LT(c.offset, text.size()) << c.what;
    text[c.offset] = c.byte;
    std::string reason;
    EXPECT_LE(UnpackExact(text, &reason), 0) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
  }
}

// Each value's three checks, byte by byte: its two length bytes (0x00 is
// no digit), the room it needs, the byte after it (0x01 or 0x00 only).
TEST(PackerRejectTest, EachValueCheckRefusesForItsOwnReason) {
  const std::string valid = ValidReply();
  const std::size_t first_row = HeaderLength(valid);
  const std::size_t first_length = first_row + 4;              // "0": 2 bytes
  const std::size_t first_separator = first_row + 4 + 8 + 1;  // 4 fields' lengths, "0"
  for (int byte = 0; byte < 256; ++byte) {
    std::string text = valid;
    text[first_separator] = static_cast<char>(byte);
    std::string reason;
    const int rows = UnpackExact(text, &reason);
    if (byte <= 0x01) {
      EXPECT_EQ(rows, 3) << "separator " << byte;
    } else {
      EXPECT_EQ(rows, -1) << "separator " << byte;
      EXPECT_EQ(reason, packed_scan::kRejectBadValueSeparator) << "separator " << byte;
    }
  }
  for (std::size_t digit = 0; digit < 2; ++digit) {
    std::string text = valid;
    text[first_length + digit] = '\0';
    std::string reason;
    EXPECT_EQ(UnpackExact(text, &reason), -1) << "length digit " << digit;
    EXPECT_EQ(reason, packed_scan::kRejectBadNumber) << "length digit " << digit;
  }
  // Without the final 0x00, the last value's length raised by one takes
  // the text's last byte, and no byte is left for its separator.  The last
  // row: 3 + 1 + 8 bytes of lengths, then "0", "", the code, "0.1234", each
  // with its separator (31 bytes), then the final 0x00; the fourth
  // field's length is the row's 11th and 12th byte.
  const std::size_t last_length = valid.size() - 1 - 31 + 4 + 3 * 2;
  ASSERT_EQ(static_cast<unsigned char>(valid[last_length]), 6 ^ 0xFF);
  std::string text = valid.substr(0, valid.size() - 1);  // without the final 0x00
  text[last_length] = static_cast<char>(7 ^ 0xFF);
  std::string reason;
  EXPECT_EQ(UnpackExact(text, &reason), -1);
  EXPECT_EQ(reason, packed_scan::kRejectTruncatedRow);
}

TEST(PackerRejectTest, ValueFollowedByTheEndIsAccepted) {
  std::string text = ValidReply();
  // The last separator may be the end of the text itself.
  text[text.size() - 2] = '\0';
  EXPECT_EQ(UnpackExact(text), 3);
}

TEST(PackerRejectTest, RejectsEveryTruncation) {
  const std::string valid = ValidReply();
  // Without its final 0x00 the reply is still whole; any shorter prefix
  // ends inside the header or a row.
  EXPECT_EQ(UnpackExact(valid.substr(0, valid.size() - 1)), 3);
  for (std::size_t n = 0; n + 1 < valid.size(); ++n) {
    EXPECT_EQ(UnpackExact(valid.substr(0, n)), -1) << "cut at " << n;
  }
}

TEST(PackerRejectTest, NullOrEmptyInputIsRejected) {
  CPacker packer;
  EXPECT_EQ(packer.Unpack(nullptr, 10), -1);
  char byte = CPacker::kMarker;
  EXPECT_EQ(packer.Unpack(&byte, 0), -1);
  EXPECT_EQ(packer.Unpack(&byte, 1), -1);
}

TEST(PackerRejectTest, RandomMutationsNeverEscapeTheText) {
  const std::string valid = ValidReply();
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> where(0, valid.size() - 1);
  std::uniform_int_distribution<int> edits(1, 4);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = valid;
    for (int e = edits(random); e > 0; --e) text[where(random)] = static_cast<char>(byte(random));
    if (round % 3 == 0) text.resize(where(random));
    if (UnpackExact(text) > 0) ++accepted;
  }
  // Edits inside values leave the reply readable; the rest is refused.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, 20000);
}

TEST(PackerRejectTest, RandomBytesAfterAValidHeaderNeverEscape) {
  std::mt19937 random(7u);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string valid = ValidReply();
  const std::string header = valid.substr(0, HeaderLength(valid));
  for (int round = 0; round < 5000; ++round) {
    std::string text = header;
    const int tail = round % 64;
    for (int i = 0; i < tail; ++i) text += static_cast<char>(byte(random));
    EXPECT_LE(UnpackExact(text), 3);
  }
}

}  // namespace
