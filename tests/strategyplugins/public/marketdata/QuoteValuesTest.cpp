// The numbers of a reply read as atoi and atof read them.
#include "marketdata/QuoteValues.h"

#include <cstdint>
#include <cstdio>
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

// The readers of values whose length is known (as a reply's values are)
// read exactly what the readers of NUL-terminated texts read: the bytes up
// to the first NUL, the same double to the bit, the same clamped int.
TEST(MarketDataValuesTest, ValuesOfAKnownLengthAreReadAsTheirTexts) {
  const std::string texts[] = {
      "0", "-0", "7", "-45", "007", "2147483647", "2147483648", "-2147483649", "999999999",
      "1000000000", "12x", " 8", "+9", "-", "", ".", "-.", "2.3456", "-2.3456", ".2345",
      "-.2345", "0.0000", "-0.0000", "12345678901.2345", "123456789012.3456", "1.23456",
      "1.2345x", "1x2345", "1.2.3456", "12.345", "1e3", "inf", "nan", "0x10", " 1.5",
      std::string("1.2\0" "345", 7), std::string("12\0" "34", 5), std::string("\0" "1.2345", 7),
      "99999999999999.9", "1234567890123456", "0.000000000000001", "1.0000000000000000001"};
  for (const std::string& text : texts) {
    SCOPED_TRACE('"' + text + '"');
    EXPECT_EQ(Bits(std::strtod(text.c_str(), nullptr)),
              Bits(ParseQuoteDouble(text.c_str(), text.size())));
    EXPECT_EQ(ParseQuoteInt(text.c_str()), ParseQuoteInt(text.c_str(), text.size()));
  }
  // Prices with four decimals, as the service writes them, of every size.
  std::mt19937_64 random(20261223);
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    const unsigned long long whole = random() % (i % 3 == 0 ? 10ull : 100000000000ull);
    const int length = std::snprintf(text, sizeof text, "%s%llu.%04u", i % 7 == 0 ? "-" : "",
                                     whole, static_cast<unsigned>(random() % 10000));
    ASSERT_EQ(Bits(std::strtod(text, nullptr)),
              Bits(ParseQuoteDouble(text, static_cast<std::size_t>(length))))
        << text;
  }
  // Short texts of digits and their neighbours in the code table, points,
  // signs, blanks and NULs, in any order.
  const char alphabet[] = "0123456789/:.-+e x";
  for (int i = 0; i < 200000; ++i) {
    std::string text(1 + random() % 12, ' ');
    for (char& c : text) c = random() % 40 == 0 ? '\0' : alphabet[random() % (sizeof alphabet - 1)];
    ASSERT_EQ(Bits(std::strtod(text.c_str(), nullptr)),
              Bits(ParseQuoteDouble(text.c_str(), text.size())))
        << '"' << text << '"';
    ASSERT_EQ(ParseQuoteInt(text.c_str()), ParseQuoteInt(text.c_str(), text.size()))
        << '"' << text << '"';
  }
}

}  // namespace
