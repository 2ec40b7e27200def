// The numbers of a market-data reply, read as atoi and atof read them, but
// without atoi's undefined behaviour on overflow and with a shortcut for
// the plain decimals that make up nearly every value.  The shortcuts of
// values whose length is known are inline: a reply of thousands of rows
// is read number by number.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEVALUES_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEVALUES_H_

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The leading integer of the NUL-terminated `text` (after blanks and a
// sign, as strtoll reads it), clamped to the int32 range; 0 when there is
// none.
std::int32_t ParseQuoteInt(const char* text);
// The same for a value whose length is known: the `length` bytes at `text`.
// REQUIRES: text[length] is 0x00 (a byte 0x00 inside ends the text).
inline std::int32_t ParseQuoteInt(const char* text, std::size_t length);

// strtod(text, nullptr), bit for bit.  A plain decimal ("-12.3456", at most
// 15 digits) is read without strtod where the target computes doubles
// without excess precision, because there one division of two exact
// doubles is correctly rounded just as strtod's result is.
double ParseQuoteDouble(const char* text);
// The same for a value whose length is known: the `length` bytes at `text`.
// REQUIRES: text[length] is 0x00 (a byte 0x00 inside ends the text, as
// strtod sees it).
inline double ParseQuoteDouble(const char* text, std::size_t length);

// ---- The shortcuts ----

// Inlined where they are used even when large: each reads one value.
#if defined(__GNUC__)
#define QUOTE_VALUES_INLINE __attribute__((always_inline)) inline
#else
#define QUOTE_VALUES_INLINE inline
#endif

namespace quote_values {

// Decimals of up to this many digits form an integer below 2^53, which a
// double holds exactly, as it does every power of ten up to 10^15.
constexpr int kDirectDecimalDigits = 15;
inline constexpr double kPowersOfTen[kDirectDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Integers of up to this many digits fit an int32 as they are.
constexpr std::size_t kDirectIntDigits = 9;

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kLittleEndian = false;
#else
constexpr bool kLittleEndian = true;
#endif

// Where doubles are computed with excess precision (the x87 unit), the
// division would be rounded twice, and the shortcut is not taken.
constexpr bool kExactDivision = FLT_EVAL_METHOD == 0;

// strtod(text, nullptr), out of line.
double ReadWithStrtod(const char* text);

// Reads the 4 bytes at `p` as four digits into `*value`; false when one is
// not a digit.  Prices come with four decimals, and these are read at once.
QUOTE_VALUES_INLINE bool ReadFourDigits(const char* p, std::uint32_t* value) {
  std::uint32_t word = 0;
  std::memcpy(&word, p, sizeof word);
  // Each byte 0x30..0x39: its high half 3, and still 3 after adding 6
  // (which carries out of no byte that passed the first test).
  if ((word & 0xF0F0F0F0u) != 0x30303030u) return false;
  if (((word + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u) return false;
  // The bytes in text order, the first the most significant.
  word -= 0x30303030u;
  const unsigned char* digit = reinterpret_cast<const unsigned char*>(&word);
  if (!kLittleEndian) {
    *value = ((digit[0] * 10u + digit[1]) * 10u + digit[2]) * 10u + digit[3];
    return true;
  }
  // Pairs first: (d0 * 10 + d1) in byte 0, (d2 * 10 + d3) in byte 2.
  word = word * 10 + (word >> 8);
  *value = (word & 0xFFu) * 100 + ((word >> 16) & 0xFFu);
  return true;
}

}  // namespace quote_values

QUOTE_VALUES_INLINE std::int32_t ParseQuoteInt(const char* text, std::size_t length) {
  const char* p = text;
  const char* const end = text + length;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Up to nine digits and nothing else; the rest is read the long way.
  if (p == end || static_cast<std::size_t>(end - p) > quote_values::kDirectIntDigits) {
    return ParseQuoteInt(text);
  }
  std::int32_t value = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit >= 10) return ParseQuoteInt(text);
    value = value * 10 + static_cast<std::int32_t>(digit);
  }
  return negative ? -value : value;
}

QUOTE_VALUES_INLINE double ParseQuoteDouble(const char* text, std::size_t length) {
  using namespace quote_values;
  if (!kExactDivision) return ReadWithStrtod(text);
  const char* p = text;
  const char* const end = text + length;
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Digits and at most one point, nothing else, and few enough digits;
  // anything else (exponents, blanks, "inf", a byte 0x00) is left to strtod.
  const std::size_t rest = static_cast<std::size_t>(end - p);
  if (rest > static_cast<std::size_t>(kDirectDecimalDigits) + 1) return ReadWithStrtod(text);
  std::uint64_t digits = 0;
  const char* point = nullptr;
  // Four decimals after a point: the whole part digit by digit, the
  // decimals at once.  Any other text goes the general way below.
  std::uint32_t four = 0;
  if (rest >= 5 && end[-5] == '.' && ReadFourDigits(end - 4, &four)) {
    const char* const whole_end = end - 5;
    const char* q = p;
    for (; q != whole_end; ++q) {
      const unsigned digit = static_cast<unsigned char>(*q) - static_cast<unsigned>('0');
      if (digit >= 10) break;
      digits = digits * 10 + digit;
    }
    if (q == whole_end) {
      const double value =
          static_cast<double>(static_cast<long long>(digits * 10000 + four)) / kPowersOfTen[4];
      return negative ? -value : value;
    }
    digits = 0;
  }
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      return ReadWithStrtod(text);
    }
  }
  const int decimals = point != nullptr ? static_cast<int>(end - point - 1) : 0;
  const int count = static_cast<int>(rest) - (point != nullptr ? 1 : 0);
  if (count == 0 || count > kDirectDecimalDigits) return ReadWithStrtod(text);
  const double value = static_cast<double>(static_cast<long long>(digits)) / kPowersOfTen[decimals];
  return negative ? -value : value;
}

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEVALUES_H_
