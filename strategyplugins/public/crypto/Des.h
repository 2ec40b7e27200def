// The Data Encryption Standard (FIPS 46-3) on one 64-bit block, arranged as
// the public-domain D3DES package arranges it: a key schedule is prepared
// once for one direction, and a block is two big-endian 32-bit words.
#ifndef STRATEGYPLUGINS_PUBLIC_CRYPTO_DES_H_
#define STRATEGYPLUGINS_PUBLIC_CRYPTO_DES_H_

#include <cstdint>

enum class DesDirection { kEncrypt, kDecrypt };

// The sixteen 48-bit round keys of one DES key, in the order that
// `direction` uses them.  Plain value: copying is cheap and meaningful.
class DesKeySchedule {
 public:
  // An all-zero schedule; assign a real one before use.
  DesKeySchedule();

  // Derives the round keys from the 8 bytes at `key` (the parity bits,
  // the low bit of each byte, are ignored as the standard says).
  DesKeySchedule(const std::uint8_t key[8], DesDirection direction);

  // Enciphers or deciphers, as the schedule was made, the block whose
  // first four bytes are the big-endian word `block[0]` and whose last
  // four are `block[1]`.  The result replaces the block.
  void Apply(std::uint32_t block[2]) const;

 private:
  std::uint64_t round_keys_[16];
};

// Reads 4 bytes as one big-endian word, and writes one back.
std::uint32_t LoadBigEndian32(const std::uint8_t* bytes);
void StoreBigEndian32(std::uint32_t word, std::uint8_t* bytes);

#endif  // STRATEGYPLUGINS_PUBLIC_CRYPTO_DES_H_
