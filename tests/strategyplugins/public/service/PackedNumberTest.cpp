/*
 * Checks numbers written as base 255 digits, lowest first, each stored XOR 0xFF. Digits run from 0
 * to 254, so stored bytes run from 0xFF down to 0x01 and 0x00 can only be damage. The tests write
 * values, read them back and offer the readers a zero byte.
 */
#include "service/PackedNumber.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Bytes(std::uint32_t value, int digits) {
  std::string out(static_cast<std::size_t>(digits), '\0');
  WritePackedNumber(value, digits, &out[0]);
  return out;
}

TEST(PackerNumberTest, WritesTheDocumentedDigits) {
  struct Case {
    std::uint32_t value;
    int digits;
    std::string bytes;
  };
  const Case cases[] = {
      {0, 3, "\xFF\xFF\xFF"},
      {255, 3, std::string("\xFF\xFE\xFF", 3)},
      {16581374, 3, "\x01\x01\x01"},
      {1, 3, "\xFE\xFF\xFF"},
      {254, 2, "\x01\xFF"},
      {65024, 2, "\x01\x01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(c.value, c.digits), c.bytes) << c.value;
    // Starts at 7, a value no case uses, so a reader that leaves it unset is noticed.
    std::uint32_t back = 7;
    ASSERT_TRUE(ReadPackedNumber(c.bytes.data(), c.digits, &back));
    EXPECT_EQ(back, c.value);
  }
}

TEST(PackerNumberTest, NoDigitIsEverZero) {
  // 97 shares no factor with 255, so the low digit takes all its values without testing each
  // number.
  for (std::uint32_t v = 0; v <= kPackedMax2Digits; v += 97) {
    const std::string bytes = Bytes(v, 2);
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << v;
  }
}

TEST(PackerNumberTest, RejectsTheZeroByte) {
  std::uint32_t value = 0;
  EXPECT_FALSE(ReadPackedNumber("\xFF\x00\xFF", 3, &value));
  EXPECT_FALSE(ReadPackedCount('\0', &value));
}

TEST(PackerNumberTest, CountByteWrapsAt255) {
  std::uint32_t n = 0;
  EXPECT_EQ(PackedCountByte(14), '\xF1');
  EXPECT_EQ(PackedCountByte(11), '\xF4');
  EXPECT_EQ(PackedCountByte(255), '\xFF');
  // 0xFD XOR 0xFF is 2.
  ASSERT_TRUE(ReadPackedCount('\xFD', &n));
  EXPECT_EQ(n, 2u);
}

}  // namespace
