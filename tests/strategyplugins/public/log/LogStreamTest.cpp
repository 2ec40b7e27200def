/*
 * Checks how LogStream turns values into text in a fixed buffer and what happens when space runs
 * out. A piece is written whole or dropped whole, and a dropped piece does not stop shorter ones
 * after it. Text of n bytes needs n + 1 free bytes, while numbers and pointers need 32 whatever
 * their printed length. The table tests fill a stream to a chosen free space before writing; the
 * later ones mostly format single values in an empty stream.
 */
#include "log/LogStream.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Text(const LogStream& stream) {
  return std::string(stream.data(), static_cast<size_t>(stream.length()));
}

// Fills `stream` so that exactly `available` bytes remain free.
void FillUntilAvailable(LogStream& stream, int available) {
  // `available` must be at least 1: the filler then has at most 3999 bytes, the longest text the
  // buffer takes.
  std::string filler(static_cast<size_t>(LogStream::kBufferSize - available),
                     '.');
  // A failed ASSERT leaves only this helper, so the calling test still goes on.
  ASSERT_TRUE(stream.Append(filler.data(), static_cast<int>(filler.size())));
  ASSERT_EQ(available, stream.available());
}

struct PieceCase {
  const char* name;
  int available;
  // A function and not a value, since each type picks its own operator<<.
  std::function<void(LogStream&)> write;
  const char* expected;  // nullptr: the piece is dropped
};

class LogStreamPieceTest : public testing::TestWithParam<PieceCase> {};

TEST_P(LogStreamPieceTest, WrittenOnlyWhenItFits) {
  const PieceCase& c = GetParam();
  LogStream stream;
  FillUntilAvailable(stream, c.available);
  int before = stream.length();
  c.write(stream);
  std::string added = Text(stream).substr(static_cast<size_t>(before));
  // A null pointer cannot be compared with a string, so it becomes "" first. A dropped piece and
  // an empty one therefore look the same here.
  EXPECT_EQ(c.expected != nullptr ? c.expected : "", added);
}

std::string Bytes(int n) { return std::string(static_cast<size_t>(n), 'x'); }

// Rows probe both sides of a limit. With 6 bytes free, "abcdef" needs 7 and is dropped, then
// "abcde" needs 6 and fits. With 20 free, the number 12 fails the 32-byte rule but '!' needs only
// 2.
const PieceCase kPieceCases[] = {
    {"TextOneShorterThanAvailable", 6,
     [](LogStream& s) { s << "abcde"; }, "abcde"},
    {"TextAsLongAsAvailable", 5, [](LogStream& s) { s << "abcde"; }, nullptr},
    {"TextLongerThanAvailable", 3, [](LogStream& s) { s << "abcde"; },
     nullptr},
    {"StringOneShorterThanAvailable", 4,
     [](LogStream& s) { s << std::string("abc"); }, "abc"},
    {"StringAsLongAsAvailable", 3,
     [](LogStream& s) { s << std::string("abc"); }, nullptr},
    {"EmptyTextAtLastByte", 1, [](LogStream& s) { s << ""; }, ""},
    {"CharWithTwoAvailable", 2, [](LogStream& s) { s << 'z'; }, "z"},
    {"CharWithOneAvailable", 1, [](LogStream& s) { s << 'z'; }, nullptr},
    {"IntWith32Available", 32, [](LogStream& s) { s << -17; }, "-17"},
    {"IntWith31Available", 31, [](LogStream& s) { s << -17; }, nullptr},
    {"UInt64With31Available", 31,
     [](LogStream& s) { s << static_cast<uint64_t>(5); }, nullptr},
    {"DoubleWith32Available", 32, [](LogStream& s) { s << 2.5; }, "2.5"},
    {"DoubleWith31Available", 31, [](LogStream& s) { s << 2.5; }, nullptr},
    {"PointerWith32Available", 32,
     [](LogStream& s) { s << reinterpret_cast<const void*>(0xab); }, "0xab"},
    {"PointerWith31Available", 31,
     [](LogStream& s) { s << reinterpret_cast<const void*>(0xab); }, nullptr},
    {"DroppedPieceThenShorterOne", 6,
     [](LogStream& s) { s << "abcdef" << "abcde"; }, "abcde"},
    {"DroppedNumberThenChar", 20, [](LogStream& s) { s << 12 << '!'; }, "!"},
    {"FullBufferTakesNoText", 1,
     [](LogStream& s) { s << Bytes(1) << Bytes(0); }, ""},
    {"NullCString", 10,
     [](LogStream& s) { s << static_cast<const char*>(nullptr); }, "(null)"},
};

INSTANTIATE_TEST_SUITE_P(LogPieces, LogStreamPieceTest,
                         testing::ValuesIn(kPieceCases),
                         [](const testing::TestParamInfo<PieceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(LogStreamTest, BufferHoldsAtMost3999TextBytes) {
  LogStream stream;
  std::string all = Bytes(LogStream::kBufferSize);
  stream << all;
  EXPECT_EQ(0, stream.length());
  stream << all.substr(1);
  EXPECT_EQ(LogStream::kBufferSize - 1, stream.length());
  // With one byte free, 'c' needs 2 and the number 32, so both are dropped; the empty text fits
  // and adds nothing.
  stream << 'c' << 1 << "";
  EXPECT_EQ(LogStream::kBufferSize - 1, stream.length());
}

// The deduced type selects the overload, which is why callers cast to short or to const void*.
template <typename T>
std::string Streamed(T value) {
  LogStream stream;
  stream << value;
  return Text(stream);
}

TEST(LogStreamTest, IntegersInDecimal) {
  EXPECT_EQ("0", Streamed(0));
  EXPECT_EQ("-1", Streamed(-1));
  EXPECT_EQ("7", Streamed(7));
  // The smallest value has no positive counterpart in its own type, so negating it before printing
  // the digits would overflow.
  EXPECT_EQ("-2147483648", Streamed(INT_MIN));
  EXPECT_EQ("2147483647", Streamed(INT_MAX));
  EXPECT_EQ("4294967295", Streamed(UINT_MAX));
  EXPECT_EQ("0", Streamed(0u));
  EXPECT_EQ("-9223372036854775808",
            Streamed(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ("9223372036854775807",
            Streamed(std::numeric_limits<int64_t>::max()));
  EXPECT_EQ("18446744073709551615",
            Streamed(std::numeric_limits<uint64_t>::max()));
  EXPECT_EQ("-1000000000000", Streamed(-1000000000000LL));
  // The width of long differs between platforms, so the expected text is computed and not written
  // out.
  EXPECT_EQ(std::to_string(std::numeric_limits<long>::min()),
            Streamed(std::numeric_limits<long>::min()));
  EXPECT_EQ(std::to_string(std::numeric_limits<unsigned long>::max()),
            Streamed(std::numeric_limits<unsigned long>::max()));
  EXPECT_EQ("-32768", Streamed(static_cast<short>(-32768)));
  EXPECT_EQ("65535", Streamed(static_cast<unsigned short>(65535)));
  EXPECT_EQ("1", Streamed(true));
}

TEST(LogStreamTest, DoublesWithTwelveSignificantDigits) {
  EXPECT_EQ("0.1", Streamed(0.1));
  EXPECT_EQ("-2.5", Streamed(-2.5));
  EXPECT_EQ("0", Streamed(0.0));
  EXPECT_EQ("0.333333333333", Streamed(1.0 / 3));
  EXPECT_EQ("1e+20", Streamed(1e20));
  // Fifteen digits are rounded to twelve, and the exponent 14 is too large for twelve digits, so
  // the form turns scientific.
  EXPECT_EQ("1.23456789012e+14", Streamed(123456789012345.0));
  EXPECT_EQ("3.14159265359", Streamed(3.14159265358979));
  EXPECT_EQ("-1.79769313486e+308",
            Streamed(-std::numeric_limits<double>::max()));
  EXPECT_EQ("0.25", Streamed(0.25f));
  EXPECT_EQ("1e-05", Streamed(0.00001));
  // Rounding to twelve digits carries up to 1000000000000, whose exponent 12 just reaches the
  // scientific form.
  EXPECT_EQ("1e+12", Streamed(999999999999.5));
  EXPECT_EQ("inf", Streamed(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-inf", Streamed(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("nan", Streamed(std::numeric_limits<double>::quiet_NaN()));
}

TEST(LogStreamTest, PointersInLowercaseHexWithoutLeadingZeros) {
  // The cast matters: a null const char* is written as "(null)", a null const void* as an address.
  EXPECT_EQ("0x0", Streamed(static_cast<const void*>(nullptr)));
  EXPECT_EQ("0x10", Streamed(reinterpret_cast<const void*>(0x10)));
  EXPECT_EQ("0x1234abcd", Streamed(reinterpret_cast<void*>(0x1234abcd)));
  EXPECT_EQ(sizeof(void*) == 8 ? "0xffffffffffffffff" : "0xffffffff",
            Streamed(reinterpret_cast<const void*>(~uintptr_t{0})));
}

TEST(LogStreamTest, PiecesFollowEachOther) {
  LogStream stream;
  stream << "qty=" << 300 << ' ' << std::string("px=") << 1.25;
  EXPECT_EQ("qty=300 px=1.25", Text(stream));
}

}  // namespace
