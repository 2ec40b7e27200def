// Decimal texts of the reply's numbers, written straight into a buffer:
// the same bytes as printf's "%.<decimals>f" and "%d" give, without the
// cost of printf's general machinery.  Inline, so that a reply's many
// numbers with a fixed count of decimals are written by code made for it.
#ifndef STANDINS_MDSERVER_FORMAT_FIXEDDECIMAL_H_
#define STANDINS_MDSERVER_FORMAT_FIXEDDECIMAL_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mdserver {

// Room that FormatFixed may need: the longest "%.4f" of a double (309
// digits, a sign, a point and four decimals) with its NUL.
constexpr std::size_t kMaxFixedText = 320;

// Writes `value` as snprintf(out, kMaxFixedText, "%.*f", decimals, value)
// does (ties to even on the exact binary value, "-0.0000" for negative
// zero, "inf" and "nan" as printf spells them) and returns the length.
// No NUL is written.  REQUIRES: 0 <= decimals <= 9; `out` has
// kMaxFixedText bytes.
inline int FormatFixed(double value, int decimals, char* out);

// Writes `value` as "%d" does and returns the length (at most 11 bytes).
inline int FormatInt(std::int32_t value, char* out);

// ---- The writing ----

namespace fixed_decimal {

inline constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                                 10ull,
                                                 100ull,
                                                 1000ull,
                                                 10000ull,
                                                 100000ull,
                                                 1000000ull,
                                                 10000000ull,
                                                 100000000ull,
                                                 1000000000ull,
                                                 10000000000ull,
                                                 100000000000ull,
                                                 1000000000000ull,
                                                 10000000000000ull,
                                                 100000000000000ull,
                                                 1000000000000000ull,
                                                 10000000000000000ull,
                                                 100000000000000000ull,
                                                 1000000000000000000ull,
                                                 10000000000000000000ull};
// The same up to 10^9 as doubles (all exact).
inline constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Values below this are written here: scaled by 10^9 they still fit 64
// bits (1e9 * 2^33 < 2^63).  Larger ones, infinities and NaN go to printf.
constexpr double kDirectLimit = 8589934592.0;  // 2^33
// Scaled values below this have at most a quarter unit of error in their
// product, so that the nearest integer is the whole part or the next.
constexpr double kQuickLimit = 4503599627370496.0;  // 2^52

// snprintf(out, kMaxFixedText, "%.*f", decimals, value).
int FormatWithPrintf(double value, int decimals, char* out);

// `magnitude` (below 2^33) times 10^decimals rounded half to even,
// exactly: its binary value mantissa * 2^exponent scaled in 128 bits.
std::uint64_t RoundScaledExactly(double magnitude, int decimals);

// The same rounding, mostly without 128-bit arithmetic: the product is
// rounded once, its whole part w taken, and the exact distance of the true
// product from w (one fused multiply-add, itself rounded once) says whether
// it lies below or above w + 1/2.  Rounding keeps order and 1/2 is a
// double, so a distance computed below 1/2 is truly below it and one above
// truly above; only a distance of exactly 1/2 (a tie, or a near one) needs
// the exact way.
inline std::uint64_t RoundScaled(double magnitude, int decimals) {
  const double scale = kScales[decimals];
  const double product = magnitude * scale;
  if (!(product < kQuickLimit)) return RoundScaledExactly(magnitude, decimals);
  // Below 2^52 the signed conversions are exact and the cheapest.
  const std::int64_t whole = static_cast<std::int64_t>(product);
  const double distance = std::fma(magnitude, scale, -static_cast<double>(whole));
  if (distance < 0.5) return static_cast<std::uint64_t>(whole);
  if (distance > 0.5) return static_cast<std::uint64_t>(whole) + 1;
  return RoundScaledExactly(magnitude, decimals);
}

// The number of decimal digits of `value` (1 for 0).  REQUIRES: value <
// 10^19.
inline int DigitCount(std::uint64_t value) {
  // 1233/4096 is just below log10(2): from the bit length b, the guess is
  // the count of digits of 2^(b-1), one short where the value reaches the
  // next power of ten.
  const int bits = 64 - __builtin_clzll(value | 1);
  const int guess = (bits * 1233) >> 12;
  const int count = guess + (value >= kPowersOfTen[guess] ? 1 : 0);
  return count > 0 ? count : 1;
}

// Writes the `digits` digits of `value` so that they end at `end`, with a
// point before the last `decimals` of them (digits > decimals), two digits
// at a time from the last.  In 32 bits where the value fits them, which is
// cheaper.  Always inline: with `decimals` known where it is called, the
// decimals are written without a loop.
template <typename Unsigned>
__attribute__((always_inline)) inline void WriteDigitsBack(Unsigned value, int digits,
                                                           int decimals, char* end) {
  char* p = end;
  int left = decimals;
  for (; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (left == 1) {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  if (decimals > 0) *--p = '.';
  for (int whole = digits - decimals; whole > 0; whole -= 2) {
    if (whole == 1) {
      *--p = static_cast<char>('0' + value % 10);
      break;
    }
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
}

}  // namespace fixed_decimal

__attribute__((always_inline)) inline int FormatFixed(double value, int decimals, char* out) {
  using namespace fixed_decimal;
  const double magnitude = std::fabs(value);
  if (!(magnitude < kDirectLimit)) return FormatWithPrintf(value, decimals, out);
  // The exact binary value times 10^decimals, rounded half to even as
  // printf rounds it in the default rounding mode.
  const std::uint64_t rounded = RoundScaled(magnitude, decimals);
  int digits = DigitCount(rounded);
  if (digits <= decimals) digits = decimals + 1;  // "0.0012"
  const bool negative = std::signbit(value);
  const int length = (negative ? 1 : 0) + digits + (decimals > 0 ? 1 : 0);
  char* const end = out + length;
  if (rounded <= UINT32_MAX) {
    WriteDigitsBack(static_cast<std::uint32_t>(rounded), digits, decimals, end);
  } else {
    WriteDigitsBack(rounded, digits, decimals, end);
  }
  if (negative) out[0] = '-';
  return length;
}

inline int FormatInt(std::int32_t value, char* out) {
  using namespace fixed_decimal;
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const int length = (value < 0 ? 1 : 0) + DigitCount(magnitude);
  WriteDigitsBack(magnitude, length - (value < 0 ? 1 : 0), 0, out + length);
  if (value < 0) out[0] = '-';
  return length;
}

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_FORMAT_FIXEDDECIMAL_H_
