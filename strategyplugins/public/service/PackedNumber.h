// The numbers of the compact packed text.  A k-digit number is k bytes of
// little-endian base-255 digits, each digit d stored as the byte d ^ 0xFF, so
// that no byte of a number is ever 0x00.  A count byte holds (n % 255) ^ 0xFF.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDNUMBER_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDNUMBER_H_

#include <cstddef>
#include <cstdint>

// The base of the digits and the largest numbers of two and three digits.
constexpr std::uint32_t kPackedDigitBase = 255;
constexpr std::uint32_t kPackedMax2Digits = 255u * 255u - 1u;           // 65024
constexpr std::uint32_t kPackedMax3Digits = 255u * 255u * 255u - 1u;    // 16581374

// Writes `value` as `digits` bytes at `out`.  REQUIRES: value fits in that
// many digits (value < 255^digits).
void WritePackedNumber(std::uint32_t value, int digits, char* out);

// Reads a `digits`-byte number at `in` into `*value`.  Returns false when a
// byte is 0x00 (digit 255 does not exist: the text would have ended there).
bool ReadPackedNumber(const char* in, int digits, std::uint32_t* value);

// The count byte of `n`: (n % 255) ^ 0xFF.
char PackedCountByte(std::uint32_t n);

// Reads a count byte.  Returns false for the byte 0x00, which no count
// produces.
bool ReadPackedCount(char byte, std::uint32_t* n);

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDNUMBER_H_
