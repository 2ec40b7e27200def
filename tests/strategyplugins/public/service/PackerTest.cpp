/*
 * Checks the packer against one request built by hand and against its own output. A writer adds
 * its columns, then a row, then that row's values, and turns them into text; a second packer
 * unpacks that text in place, so the string must stay alive and unchanged while values are read
 * from it. Counts and lengths are stored as bytes XOR 0xFF, low byte first, so 1 becomes 0xFE and
 * a zero becomes 0xFF. Refused calls return -1, or a null pointer when reading a value.
 */
#include "service/Packer.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The request of one option, laid out byte by byte.
std::string OneOptionRequest() {
  // Each column is its name length XOR 0xFF, the name, then 0x01: 14 letters give 0xF1 and 11 give
  // 0xF4.
  std::string columns;
  columns += '\xF1';
  columns += "vc_report_code";
  columns += '\x01';
  columns += '\xF4';
  columns += "c_market_no";
  columns += '\x01';
  // The header length counts itself: 1 + 1 + 3 + 1 + 3 = 9 fixed bytes, plus 16 + 13 = 29 for the
  // columns, makes 38.
  const std::size_t header_length = 9 + columns.size();
  std::string text;
  text += '\x40';
  text += '1';
  text += "\xFE\xFF\xFF";  // one row
  text += '\xFD';          // two columns
  text += static_cast<char>(header_length ^ 0xFF);
  text += "\xFF\xFF";
  text += columns;
  // Row: length 3 + 1 + 2*2 + "10000001" + 1 + "1" + 1 = 19.
  text += static_cast<char>(19 ^ 0xFF);
  text += "\xFF\xFF";
  text += '\xFD';
  text += static_cast<char>(8 ^ 0xFF);
  text += '\xFF';
  text += static_cast<char>(1 ^ 0xFF);
  text += '\xFF';
  text += "10000001";
  text += '\x01';
  text += "1";
  text += '\x01';
  text += '\0';
  return text;
}

TEST(PackerTest, PacksOneOptionRequestByteForByte) {
  CPacker packer;
  EXPECT_EQ(packer.AddColumn("vc_report_code"), 0);
  EXPECT_EQ(packer.AddColumn("c_market_no"), 1);
  EXPECT_EQ(packer.AddRow(), 0);
  EXPECT_EQ(packer.SetValue(0, "10000001"), 0);
  EXPECT_EQ(packer.SetValue(1, "1"), 0);

  const std::string expected = OneOptionRequest();
  // The length includes the final NUL: 38 for the header, 19 for the row and 1 make 58.
  EXPECT_EQ(packer.PackedLength(), static_cast<long long>(expected.size()));
  EXPECT_EQ(packer.Pack(), expected);

  char buffer[128];
  EXPECT_EQ(packer.Pack(buffer, sizeof buffer), static_cast<long long>(expected.size()));
  EXPECT_EQ(std::string(buffer, expected.size()), expected);
  // The text is one NUL-terminated string: no 0x00 before its end.
  EXPECT_EQ(std::strlen(buffer) + 1, expected.size());
  // One byte short is refused, since the NUL needs room too.
  EXPECT_EQ(packer.Pack(buffer, expected.size() - 1), -1);
}

TEST(PackerTest, UnpacksInPlaceAndKeepsPointersIntoTheText) {
  std::string text = OneOptionRequest();
  CPacker packer;
  // Unpacking needs writable text: the 0x01 after a value becomes the NUL that lets it be read as
  // a C string.
  ASSERT_EQ(packer.Unpack(&text[0], text.size()), 1) << packer.RejectReason();
  EXPECT_EQ(packer.ColumnCount(), 2);
  EXPECT_STREQ(packer.ColumnName(0), "vc_report_code");
  EXPECT_EQ(packer.FindColumn("c_market_no"), 1);
  EXPECT_EQ(packer.FindColumn("C_MARKET_NO"), -1);
  EXPECT_EQ(packer.FindColumn("absent"), -1);
  const char* code = packer.GetValue(0, 0);
  EXPECT_STREQ(code, "10000001");
  EXPECT_GE(code, text.data());
  EXPECT_LT(code, text.data() + text.size());
  EXPECT_EQ(packer.GetValueLength(0, 1), 1);
  // A row or column out of range gives null, unlike a field the row merely lacks, which reads as
  // "".
  EXPECT_EQ(packer.GetValue(1, 0), nullptr);
  EXPECT_EQ(packer.GetValue(0, 2), nullptr);
}

TEST(PackerTest, AcceptsTheTextWithoutItsFinalNulAndWithTrailingIds) {
  // What the service receives: the request up to its NUL, then the ids.
  std::string text = OneOptionRequest();
  // The last value still ends in its own 0x01, so it can be terminated without the final NUL.
  text.pop_back();
  text += "<l_org_id>0</l_org_id><l_dept_id>0</l_dept_id>";
  CPacker packer;
  ASSERT_EQ(packer.Unpack(&text[0], text.size()), 1) << packer.RejectReason();
  EXPECT_STREQ(packer.GetValue(0, 1), "1");
}

TEST(PackerTest, RoundTripsManyRowsWithEmptyAndMissingFields) {
  CPacker packer;
  ASSERT_EQ(packer.AddColumn("a"), 0);
  ASSERT_EQ(packer.AddColumn("b"), 1);
  ASSERT_EQ(packer.AddColumn("c"), 2);
  // 300 rows exceed what one byte can count, so the second byte of the row count is used as well.
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(packer.AddRow(), i);
    ASSERT_EQ(packer.SetValue(0, std::to_string(i).c_str()), 0);
    if (i % 2 == 0) {
      // The value contains the separator byte 0x01; it survives because the stored length, not a
      // search for 0x01, decides where it ends.
      ASSERT_EQ(packer.SetValue(2, "x\x01y", 3), 0);  // b stays empty
    }
  }
  std::string text = packer.Pack();
  ASSERT_FALSE(text.empty());

  CPacker reader;
  ASSERT_EQ(reader.Unpack(&text[0], text.size()), 300);
  int rows = 0;
  // The one-argument GetValue reads the row this cursor stands on, and gives null once the cursor
  // has passed the last row.
  for (reader.First(); reader.IsValidRow(); reader.Next()) {
    const int i = reader.CurrentRow();
    EXPECT_STREQ(reader.GetValue(0), std::to_string(i).c_str());
    EXPECT_STREQ(reader.GetValue(1), "");
    if (i % 2 == 0) {
      EXPECT_EQ(reader.GetValueLength(i, 2), 3);
      EXPECT_EQ(std::memcmp(reader.GetValue(2), "x\x01y", 3), 0);
    } else {
      EXPECT_STREQ(reader.GetValue(2), "");  // the row ends before column c
    }
    ++rows;
  }
  EXPECT_EQ(rows, 300);
  EXPECT_FALSE(reader.IsValidRow());
  EXPECT_EQ(reader.GetValue(0), nullptr);
}

TEST(PackerTest, CutsLongValuesAt64516Bytes) {
  CPacker packer;
  packer.AddColumn("v");
  packer.AddRow();
  const std::string big(70000, 'q');
  // Cutting is silent: SetValue still returns 0 and drops the last 5484 of the 70000 bytes, so
  // only the length reveals it.
  ASSERT_EQ(packer.SetValue(0, big.c_str()), 0);
  EXPECT_EQ(packer.GetValueLength(0, 0), CPacker::kMaxValueLength);
  std::string text = packer.Pack();
  CPacker reader;
  ASSERT_EQ(reader.Unpack(&text[0], text.size()), 1);
  EXPECT_EQ(reader.GetValueLength(0, 0), 64516);
}

TEST(PackerTest, RefusesWhatItsCountsCannotHold) {
  CPacker packer;
  // A length of 255 XOR 0xFF would be 0x00 and end the text early, so 254 is the longest name.
  EXPECT_EQ(packer.AddColumn(std::string(255, 'n').c_str()), -1);
  EXPECT_EQ(packer.AddColumn(std::string(254, 'n').c_str()), 0);
  for (int i = 1; i < CPacker::kMaxColumns; ++i) ASSERT_EQ(packer.AddColumn("c"), i);
  EXPECT_EQ(packer.AddColumn("one too many"), -1);
  EXPECT_EQ(packer.AddColumn(nullptr), -1);

  EXPECT_EQ(packer.SetValue(0, "no row yet"), -1);
  packer.AddRow();
  EXPECT_EQ(packer.SetValue(CPacker::kMaxFields, "x"), -1);
  EXPECT_EQ(packer.SetValue(-1, "x"), -1);
  // Setting only the last field leaves the 253 before it empty, and the row still has to be read
  // back whole.
  EXPECT_EQ(packer.SetValue(CPacker::kMaxFields - 1, "last"), 0);

  std::string text = packer.Pack();
  CPacker reader;
  ASSERT_EQ(reader.Unpack(&text[0], text.size()), 1) << reader.RejectReason();
  EXPECT_EQ(reader.ColumnCount(), 254);
  EXPECT_STREQ(reader.GetValue(0, 253), "last");
}

TEST(PackerTest, AReplyWithoutRowsYieldsZero) {
  CPacker packer;
  packer.AddColumn("ErrCode");
  std::string text = packer.Pack();
  CPacker reader;
  // Zero rows is not -1, yet a reason is still set, so callers have to test for a positive result.
  EXPECT_EQ(reader.Unpack(&text[0], text.size()), 0);
  EXPECT_STRNE(reader.RejectReason(), "");
}

TEST(PackerTest, FirstColumnOfADuplicateNameWins) {
  CPacker packer;
  packer.AddColumn("ErrCode");
  packer.AddColumn("ErrCode");
  packer.AddRow();
  packer.SetValue(0, "0");
  packer.SetValue(1, "-1");
  std::string text = packer.Pack();
  CPacker reader;
  ASSERT_EQ(reader.Unpack(&text[0], text.size()), 1);
  EXPECT_STREQ(reader.GetValue(0, reader.FindColumn("ErrCode")), "0");
}

}  // namespace
