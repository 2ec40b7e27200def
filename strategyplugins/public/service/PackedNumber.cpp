/*
 * Converts numbers to and from base-255 digits, lowest digit first, inverting the bits of each
 * digit so that 0 to 254 become 0xFF to 0x01.
 */
#include "service/PackedNumber.h"

namespace {
const unsigned char kDigitMask = 0xFF;
}  // namespace

// 300 in three digits is 45, 1, 0, written as 0xD2 0xFE 0xFF. Digits beyond `digits` are dropped.
void WritePackedNumber(std::uint32_t value, int digits, char* out) {
  for (int i = 0; i < digits; ++i) {
    const unsigned char digit = static_cast<unsigned char>(value % kPackedDigitBase);
    out[i] = static_cast<char>(digit ^ kDigitMask);
    value /= kPackedDigitBase;
  }
}

bool ReadPackedNumber(const char* in, int digits, std::uint32_t* value) {
  std::uint32_t result = 0;
  // Most significant digit first, so the value builds up by multiplication.
  for (int i = digits - 1; i >= 0; --i) {
    const unsigned char byte = static_cast<unsigned char>(in[i]);
    // `*value` stays untouched on failure.
    if (byte == 0) return false;
    result = result * kPackedDigitBase + (byte ^ kDigitMask);
  }
  *value = result;
  return true;
}

// Counts wrap: 255 gives the same byte as 0 and reads back as 0.
char PackedCountByte(std::uint32_t n) {
  return static_cast<char>(static_cast<unsigned char>(n % kPackedDigitBase) ^ kDigitMask);
}

bool ReadPackedCount(char byte, std::uint32_t* n) {
  const unsigned char raw = static_cast<unsigned char>(byte);
  if (raw == 0) return false;
  *n = raw ^ kDigitMask;
  return true;
}
