// The numbers of a reply read as atoi and atof read them.
#include "marketdata/QuoteValues.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(MarketDataValuesTest, IntegersAreReadAsAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"0", 0},          {"123", 123},       {"-45", -45},        {"007", 7},
      {"12x", 12},       {"", 0},            {"-", 0},            {"abc", 0},
      {" 8", 8},         {"+9", 9},          {"2147483647", 2147483647},
      {"2147483648", 2147483647},            {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},      {"999999999999999999", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-99999999999999999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ParseQuoteInt(c.text)) << '"' << c.text << '"';
}

TEST(MarketDataValuesTest, DecimalsAreReadAsStrtodBitForBit) {
  const char* texts[] = {"0",      "-0",         "0.1234",    "2.5",       "-0.0001", "5.",
                         ".5",     "1e3",        " 1.5",      "+2",        "abc",     "",
                         "1.2.3",  "inf",        "nan",       "0x10",      "12x",
                         "123456789012345",      "1234567890123456",       "0.000000000000001",
                         "99999999999999.9",     "1.0000000000000000001"};
  for (const char* text : texts) {
    EXPECT_EQ(Bits(std::strtod(text, nullptr)), Bits(ParseQuoteDouble(text))) << '"' << text << '"';
  }
  // A bounded sweep of plain decimals of every length and scale.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 200000; ++i) {
    const int length = 1 + static_cast<int>(random() % 15);
    std::string digits;
    for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
    const int decimals = static_cast<int>(random() % (length + 1));
    std::string text = digits.substr(0, length - decimals);
    if (decimals > 0) text += "." + digits.substr(length - decimals);
    if (random() % 4 == 0) text = "-" + text;
    ASSERT_EQ(Bits(std::strtod(text.c_str(), nullptr)), Bits(ParseQuoteDouble(text.c_str())))
        << '"' << text << '"';
  }
}

}  // namespace
