#include "marketdata/QuoteValues.h"

#include <cfloat>
#include <climits>
#include <cstdlib>

namespace {

// Integers of up to this many digits cannot overflow a long long.
const int kDirectIntDigits = 18;
// Decimals of up to this many digits form an integer below 2^53, which a
// double holds exactly, as it does every power of ten up to 10^15.
const int kDirectDecimalDigits = 15;
const double kPowersOfTen[kDirectDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Where doubles are computed with excess precision (the x87 unit), the
// division would be rounded twice, and the shortcut is not taken.
constexpr bool kExactDivision = FLT_EVAL_METHOD == 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t ParseQuoteInt(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  long long value = 0;
  int count = 0;
  for (; IsDigit(*p) && count < kDirectIntDigits; ++p, ++count) value = value * 10 + (*p - '0');
  if (count == 0 || IsDigit(*p)) {
    value = std::strtoll(text, nullptr, 10);  // blanks, '+', long numbers
  } else if (negative) {
    value = -value;
  }
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

double ParseQuoteDouble(const char* text) {
  if (!kExactDivision) return std::strtod(text, nullptr);
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  // The whole part, then the decimals; a text too long for the shortcut
  // wraps `digits` harmlessly and is left to strtod.
  std::uint64_t digits = 0;
  const char* const whole = p;
  for (; IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
  int count = static_cast<int>(p - whole);
  int decimals = 0;
  if (*p == '.') {
    const char* const fraction = ++p;
    for (; IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    decimals = static_cast<int>(p - fraction);
    count += decimals;
  }
  // Anything but a plain decimal up to the end: exponents, blanks, "inf".
  if (*p != '\0' || count == 0 || count > kDirectDecimalDigits) return std::strtod(text, nullptr);
  const double value = static_cast<double>(static_cast<long long>(digits)) / kPowersOfTen[decimals];
  return negative ? -value : value;
}
