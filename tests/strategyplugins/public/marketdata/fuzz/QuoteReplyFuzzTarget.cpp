// Fuzz target of the market data as the plug-in reads it after the call of
// "HQTRAN_BATCH": the first byte picks
//   0: the conversion of one value (ParseQuoteDouble and ParseQuoteInt),
//      checked against strtod and strtoll bit for bit, both for a
//      NUL-terminated text and for one whose length is known;
//   1: the packed reply read into quote records (ReadQuoteReply), read
//      again over the records held (RefreshQuotes), which must give the
//      same records.
// Any input gives a result without a crash or a sanitizer report.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "marketdata/QuoteFields.h"
#include "marketdata/QuoteReplyReader.h"
#include "marketdata/QuoteValues.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ConvertValue(const std::string& value) {
  const char* text = value.c_str();
  const double expected = std::strtod(text, nullptr);
  Check(SameBits(ParseQuoteDouble(text), expected));
  const std::size_t length = std::strlen(text);
  Check(SameBits(ParseQuoteDouble(text, length), expected));
  errno = 0;
  long long whole = std::strtoll(text, nullptr, 10);
  if (whole > INT32_MAX) whole = INT32_MAX;
  if (whole < INT32_MIN) whole = INT32_MIN;
  Check(ParseQuoteInt(text) == static_cast<std::int32_t>(whole));
  Check(ParseQuoteInt(text, length) == static_cast<std::int32_t>(whole));
}

bool SameRecords(const QuoteMap& a, const QuoteMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first) return false;
    // Field by field: the padding between fields is not part of a record.
    const char* left = reinterpret_cast<const char*>(&i->second);
    const char* right = reinterpret_cast<const char*>(&j->second);
    for (int f = 0; f < kQuoteFieldCount; ++f) {
      const QuoteField& field = kQuoteFields[f];
      if (std::memcmp(left + field.offset, right + field.offset, field.size) != 0) return false;
    }
  }
  return true;
}

void ReadReply(const std::uint8_t* data, std::size_t size) {
  // The reply is decoded in place: each read gets a copy of its own.
  std::vector<char> first(data, data + size);
  QuoteMap quotes;
  const int result = ReadQuoteReply(first.data(), first.size(), &quotes);
  Check(result == 0 || result == -1);
  if (result == -1) Check(quotes.empty());
  std::vector<char> second(data, data + size);
  QuoteNodes spare;
  QuoteMap refreshed = quotes;
  Check(RefreshQuotes(second.data(), second.size(), &refreshed, &spare) == result);
  Check(SameRecords(refreshed, quotes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    ConvertValue(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  } else {
    ReadReply(data + 1, size - 1);
  }
  return 0;
}
