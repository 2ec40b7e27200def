/*
 * Reads the number in a wide type, clamped at the limit for its sign.
 */
#include "textread/LeadingInteger.h"

#include <climits>

namespace {

// Unlike isspace, independent of the locale and defined for negative char values.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int LeadingInteger(const char* text) {
  if (text == nullptr) return 0;
  while (IsSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  // Accumulated as a magnitude one past INT_MAX at most, so nothing overflows.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // At the limit, further digits are only skipped: "2147483648" becomes 2147483647.
    if (magnitude < limit) {
      magnitude = magnitude * 10 + (*text - '0');
      if (magnitude > limit) magnitude = limit;
    }
  }
  // Negated before narrowing, because 2147483648 does not fit an int.
  return static_cast<int>(negative ? -magnitude : magnitude);
}
