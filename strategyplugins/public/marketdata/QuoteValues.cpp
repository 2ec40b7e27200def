/*
 * The long way for numbers the inline shortcuts decline: strtod for decimals, and for integers a
 * digit loop backed by strtoll.
 */
#include "marketdata/QuoteValues.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Integers of up to this many digits cannot overflow a long long.
const int kLongLongDigits = 18;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double quote_values::ReadWithStrtod(const char* text) { return std::strtod(text, nullptr); }

std::int32_t ParseQuoteInt(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  long long value = 0;
  int count = 0;
  for (; IsDigit(*p) && count < kLongLongDigits; ++p, ++count) value = value * 10 + (*p - '0');
  // No digit, or a 19th one, discards the loop's value. strtoll saturates on overflow, so the
  // clamp below still holds; "-12abc" stays in the loop and gives -12.
  if (count == 0 || IsDigit(*p)) {
    value = std::strtoll(text, nullptr, 10);  // blanks, '+', long numbers
  } else if (negative) {
    value = -value;
  }
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

double ParseQuoteDouble(const char* text) { return ParseQuoteDouble(text, std::strlen(text)); }
