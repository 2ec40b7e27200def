#include "format/FixedDecimal.h"

#include <cstdio>

namespace mdserver {
namespace fixed_decimal {

int FormatWithPrintf(double value, int decimals, char* out) {
  return std::snprintf(out, kMaxFixedText, "%.*f", decimals, value);
}

std::uint64_t RoundScaledExactly(double magnitude, int decimals) {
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
  return rounded;
}

}  // namespace fixed_decimal
}  // namespace mdserver
