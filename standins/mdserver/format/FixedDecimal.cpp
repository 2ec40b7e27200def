#include "format/FixedDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace mdserver {
namespace {

const std::uint64_t kPowersOfTen[] = {1ull,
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
// A scaled value has at most this many digits (below 2^63).
const int kMaxDigits = 19;

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Values below this take the exact integer path: scaled by 10^9 they still
// fit 64 bits (1e9 * 2^33 < 2^63).
const double kDirectLimit = 8589934592.0;  // 2^33

}  // namespace

int FormatFixed(double value, int decimals, char* out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < kDirectLimit)) {
    // Infinities, NaN and large numbers: printf itself.
    return std::snprintf(out, kMaxFixedText, "%.*f", decimals, value);
  }
  // value = mantissa * 2^exponent exactly; the scaled value
  // mantissa * 10^decimals * 2^exponent is rounded half to even, as printf
  // rounds the exact binary value in the default rounding mode.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = 0;
  if (biased == 0) {
    exponent = -1074;  // subnormal
  } else {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(mantissa) * kPowersOfTen[decimals];
  // Below 2^33 the exponent is at most -20: the scaled value always has a
  // fraction to round away.
  const int shift = -exponent;
  std::uint64_t rounded = 0;
  if (shift < 120) {
    const unsigned __int128 quotient = scaled >> shift;
    const unsigned __int128 remainder = scaled - (quotient << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    rounded = static_cast<std::uint64_t>(quotient);
    if (remainder > half || (remainder == half && (rounded & 1) != 0)) ++rounded;
  }  // else: far below half a unit of the last decimal

  // Written from the last decimal back, two digits at a time: the length
  // is known first.
  int digits = 1;
  while (digits < kMaxDigits && rounded >= kPowersOfTen[digits]) ++digits;
  if (digits <= decimals) digits = decimals + 1;  // "0.0012"
  const bool negative = std::signbit(value);
  const int length = (negative ? 1 : 0) + digits + (decimals > 0 ? 1 : 0);
  char* p = out + length;
  int left = decimals;
  for (; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (rounded % 100), 2);
    rounded /= 100;
  }
  if (left == 1) {
    *--p = static_cast<char>('0' + rounded % 10);
    rounded /= 10;
  }
  if (decimals > 0) *--p = '.';
  for (int whole = digits - decimals; whole > 0; whole -= 2) {
    if (whole == 1) {
      *--p = static_cast<char>('0' + rounded % 10);
      break;
    }
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (rounded % 100), 2);
    rounded /= 100;
  }
  if (negative) *--p = '-';
  return length;
}

int FormatInt(std::int32_t value, char* out) {
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  int digits = 1;
  for (std::uint32_t rest = magnitude; rest >= 10; rest /= 10) ++digits;
  const int length = (value < 0 ? 1 : 0) + digits;
  char* p = out + length;
  std::uint32_t rest = magnitude;
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  return length;
}

}  // namespace mdserver
