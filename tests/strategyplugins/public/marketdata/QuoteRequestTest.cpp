// The packed request of "HQTRAN_BATCH", byte by byte.
#include "marketdata/QuoteRequest.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "QuoteRequestBuilder.h"
#include "service/Packer.h"

namespace {

// A list of unsigned char accepts 0xFE, which would be a narrowing error for char where char is
// signed.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Counts and lengths are stored low byte first with every bit inverted: one row gives FE FF FF,
// two columns FD, and the name lengths 14 and 11 give F1 and F4.
TEST(MarketDataRequestTest, OneOptionPacksExactly) {
  CPacker request;
  ASSERT_TRUE(BuildQuoteRequest({{"10000001", "1"}}, &request));
  // Header: marker, version, 1 row, 2 columns, header length 9 + 16 + 13.
  const std::string header = Bytes({0x40, '1', 0xFE, 0xFF, 0xFF, 0xFD}) +
                             Bytes({static_cast<unsigned char>(38 ^ 0xFF), 0xFF, 0xFF}) +
                             Bytes({0xF1}) + "vc_report_code" + Bytes({0x01}) + Bytes({0xF4}) +
                             "c_market_no" + Bytes({0x01});
  // Each column takes a length byte, its name and 0x01: 1 + 14 + 1 = 16 and 1 + 11 + 1 = 13.
  ASSERT_EQ(38u, header.size());
  // Row: length 3 + 1 + 4 + 9 + 2 = 19, two fields of 8 and 1 bytes.
  const std::string row = Bytes({static_cast<unsigned char>(19 ^ 0xFF), 0xFF, 0xFF, 0xFD}) +
                          Bytes({static_cast<unsigned char>(8 ^ 0xFF), 0xFF}) +
                          Bytes({static_cast<unsigned char>(1 ^ 0xFF), 0xFF}) + "10000001" +
                          Bytes({0x01}) + "1" + Bytes({0x01});
  // The final NUL comes after the row and is not counted in its length of 19.
  EXPECT_EQ(header + row + std::string(1, '\0'), request.Pack());
}

// Codes sort as text, so "10001" precedes "9"; std::string compares bytes as unsigned, which puts
// "\xB0" last.
TEST(MarketDataRequestTest, OptionsAreListedInByteOrderOfTheirCodes) {
  CPacker request;
  ASSERT_TRUE(BuildQuoteRequest({{"10001", "1"}, {"10000", "1"}, {"9", "2"}, {"\xB0", "7"}},
                                &request));
  std::string text = request.Pack();
  CPacker reader;
  ASSERT_EQ(4, reader.Unpack(&text[0], text.size() - 1));
  const char* expected[][2] = {{"10000", "1"}, {"10001", "1"}, {"9", "2"}, {"\xB0", "7"}};
  for (int row = 0; row < 4; ++row) {
    EXPECT_STREQ(expected[row][0], reader.GetValue(row, 0));
    EXPECT_STREQ(expected[row][1], reader.GetValue(row, 1));
  }
}

TEST(MarketDataRequestTest, NoOptionsPackTheColumnsOnly) {
  CPacker request;
  ASSERT_TRUE(BuildQuoteRequest({}, &request));
  EXPECT_EQ(2, request.ColumnCount());
  EXPECT_EQ(0, request.RowCount());
}

// The text written straight from the options is the packer's, byte for
// byte, without its final NUL.
TEST(MarketDataRequestTest, TheRequestTextIsWhatThePackerPacks) {
  std::map<std::string, std::string> many;
  for (int i = 0; i < 3000; ++i) many[std::to_string(10000001 + i)] = i % 3 ? "1" : "2";
  // A field length has two bytes in the row above, so 70000 and 65000 lie on either side of 65535,
  // the largest they hold.
  const std::map<std::string, std::string> cases[] = {
      {},
      {{"10000001", "1"}},
      {{"10001", "1"}, {"10000", "1"}, {"9", "2"}, {"\xB0\xA1", "7"}},
      {{"", ""}, {"1", ""}, {std::string(70000, 'c'), std::string(65000, 'm')}},
      many,
  };
  std::string text = "an older, longer text that the next one writes over";
  // `text` is carried from case to case, so leftovers would show: the last text, 38 + 3000 * 19 =
  // 57038 bytes, replaces one of over 135000.
  for (const auto& options : cases) {
    SCOPED_TRACE(options.size());
    CPacker request;
    ASSERT_TRUE(BuildQuoteRequest(options, &request));
    std::string packed = request.Pack();
    packed.pop_back();
    ASSERT_TRUE(BuildQuoteRequestText(options, &text));
    EXPECT_EQ(packed, text);
  }
}

}  // namespace
