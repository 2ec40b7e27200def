// The text writer writes the bytes that CPacker::Pack writes for the same
// columns and rows; rows set out of order in a packer pack as if in order.
#include "service/PackedTextWriter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/Packer.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds the expected bytes. SetValue writes to the row that AddRow has just made current, and
// cells beyond the end of a short row are never set.
std::string ByPacker(const std::vector<const char*>& columns, const Rows& rows) {
  CPacker packer;
  for (const char* name : columns) packer.AddColumn(name);
  for (const auto& row : rows) {
    packer.AddRow();
    for (std::size_t i = 0; i < row.size(); ++i) {
      packer.SetValue(static_cast<int>(i), row[i].data(), static_cast<int>(row[i].size()));
    }
  }
  return packer.Pack();
}

// Writes the same table straight into a string, in the order Begin, then BeginRow, the values and
// EndRow for each row, then Finish. BeginRow gets the row's own number of values, which may be
// less than the number of columns.
std::string ByWriter(const std::vector<const char*>& columns, const Rows& rows, bool final_nul) {
  std::string text;
  CPackedTextWriter writer(&text);
  EXPECT_TRUE(writer.Begin(columns.data(), static_cast<int>(columns.size()), 16));
  for (const auto& row : rows) {
    writer.BeginRow(static_cast<int>(row.size()));
    for (const std::string& value : row) writer.AddValue(value.data(), value.size());
    writer.EndRow();
  }
  writer.Finish(final_nul);
  EXPECT_EQ(writer.rows(), static_cast<int>(rows.size()));
  return text;
}

// The same through rows written in room made for each at once.
std::string ByRows(const std::vector<const char*>& columns, const Rows& rows, bool final_nul) {
  std::string text(100000, 'o');  // an older text, written over
  CPackedTextWriter writer(&text);
  EXPECT_TRUE(writer.Begin(columns.data(), static_cast<int>(columns.size()), 16));
  for (const auto& values : rows) {
    // Upper bound of the value bytes in this row, each value counted at no more than the length it
    // is cut to. For the values of 70000 and 1 bytes this gives 64516 + 1 = 64517.
    std::size_t most = 0;
    for (const std::string& value : values) {
      most += value.size() < 64516 ? value.size() : 64516;
    }
    // Values go through the returned Row, not the writer, and the row counts once it is handed
    // back to EndRow.
    CPackedTextWriter::Row row = writer.BeginRow(static_cast<int>(values.size()), most);
    for (const std::string& value : values) row.AddValue(value.data(), value.size());
    writer.EndRow(row);
  }
  writer.Finish(final_nul);
  EXPECT_EQ(writer.rows(), static_cast<int>(rows.size()));
  return text;
}

// Both ways of writing are compared with the packer byte for byte, so a change to the format has
// to be made in all of them.
TEST(PackedTextWriterTest, WritesWhatThePackerPacks) {
  const std::string long_value(70000, 'v');  // cut to 64516 by both
  const struct {
    const char* what;
    std::vector<const char*> columns;
    Rows rows;
  } cases[] = {
      {"one option", {"vc_report_code", "c_market_no"}, {{"10000001", "1"}}},
      {"no rows", {"ErrCode"}, {}},
      {"empty values and short rows",
       {"a", "b", "c"},
       {{"", "", ""}, {"x"}, {}, {"1", "", "\x01\x02"}}},
      {"a long value", {"big", "small"}, {{long_value, "s"}}},
      {"many rows", {"n"}, Rows(3000, std::vector<std::string>{"12345"})},
  };
  for (const auto& c : cases) {
    const std::string expected = ByPacker(c.columns, c.rows);
    EXPECT_EQ(expected, ByWriter(c.columns, c.rows, true)) << c.what;
    // Without the final NUL the text is the packer's less its last byte, and nothing else differs.
    EXPECT_EQ(expected.substr(0, expected.size() - 1), ByWriter(c.columns, c.rows, false))
        << c.what;
    EXPECT_EQ(expected, ByRows(c.columns, c.rows, true)) << c.what;
    EXPECT_EQ(expected.substr(0, expected.size() - 1), ByRows(c.columns, c.rows, false))
        << c.what;
  }
}

TEST(PackedTextWriterTest, RefusesColumnsTheFormatCannotHold) {
  std::string text;
  CPackedTextWriter writer(&text);
  const std::string too_long(CPacker::kMaxNameLength + 1, 'n');
  const char* names[] = {"fine", too_long.c_str()};
  // The second name is one character over the limit, and one bad name refuses the whole call. The
  // next call fails for having no columns.
  EXPECT_FALSE(writer.Begin(names, 2, 0));
  EXPECT_FALSE(writer.Begin(names, 0, 0));
  EXPECT_TRUE(text.empty());
}

TEST(PackedTextWriterTest, AnOlderTextIsReplacedOrEmptied) {
  const char* names[] = {"a"};
  std::string text(5000, 'o');
  CPackedTextWriter refused(&text);
  // A refused Begin must still clear the string, or the caller could take the old 5000 bytes for a
  // result.
  EXPECT_FALSE(refused.Begin(names, 0, 0));
  EXPECT_TRUE(text.empty());
  text.assign(5000, 'o');
  CPackedTextWriter writer(&text);
  ASSERT_TRUE(writer.Begin(names, 1, 0));
  writer.Finish(true);
  EXPECT_EQ(ByPacker({"a"}, {}), text);
}

// Rows are filled in the order 0, 1, 0, 1, so row 0 has to grow after row 1 already holds a cell.
// The result must equal a table filled in order, with r1a neither overwritten nor lost.
TEST(PackerLayoutTest, AValueSetOnAnEarlierRowGrowsThatRow) {
  CPacker packer;
  packer.AddColumn("a");
  packer.AddColumn("b");
  packer.AddRow();
  packer.SetValue(0, "r0a");
  packer.AddRow();
  packer.SetValue(0, "r1a");
  packer.First();  // back to row 0, whose cells lie before row 1's
  ASSERT_EQ(packer.SetValue(1, "r0b"), 0);
  packer.Next();
  ASSERT_EQ(packer.SetValue(1, "r1b"), 0);
  EXPECT_EQ(packer.Pack(), ByPacker({"a", "b"}, {{"r0a", "r0b"}, {"r1a", "r1b"}}));
  // GetValue takes the row first and then the column, and reads any row wherever the current one
  // is.
  EXPECT_STREQ(packer.GetValue(0, 1), "r0b");
  EXPECT_STREQ(packer.GetValue(1, 0), "r1a");
}

}  // namespace
