// DES against the published known answers and against OpenSSL's DES.
#include "crypto/Des.h"

#include <openssl/des.h>

#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

namespace {

struct DesKnownAnswer {
  std::uint64_t key;
  std::uint64_t plain;
  std::uint64_t cipher;
};

// From FIPS 46-3 examples, the NBS validation tests (SP 500-20) and the
// classic DES test set.
constexpr DesKnownAnswer kKnownAnswers[] = {
    {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
    {0x0E329232EA6D0D73, 0x8787878787878787, 0x0000000000000000},
    {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
    {0x0101010101010101, 0x4000000000000000, 0xDD7F121CA5015619},
    {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D},
    {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x690F5B0D9A26939B},
    {0x0131D9619DC1376E, 0x5CD54CA83DEF57DA, 0x7A389D10354BD271},
    {0x0000000000000000, 0x0000000000000000, 0x8CA64DE9C1B123A7},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x7359B2163E4EDC58},
};

// The highest byte goes first: the shift runs from 56 down to 0, so 0x133457799BBCDFF1 becomes 13
// 34 57 79 9B BC DF F1. The OpenSSL runs split their data blocks with it as well, so both sides
// see the same byte order.
void KeyBytes(std::uint64_t key, std::uint8_t bytes[8]) {
  for (int i = 0; i < 8; ++i) {
    bytes[i] = static_cast<std::uint8_t>(key >> (56 - 8 * i));
  }
}

std::uint64_t RunDes(std::uint64_t key, DesDirection direction,
                     std::uint64_t block) {
  std::uint8_t key_bytes[8];
  KeyBytes(key, key_bytes);
  const DesKeySchedule schedule(key_bytes, direction);
  // The high half of the block goes into words[0]. Apply works in place, so the same array holds
  // the result afterwards.
  std::uint32_t words[2] = {static_cast<std::uint32_t>(block >> 32),
                            static_cast<std::uint32_t>(block)};
  schedule.Apply(words);
  // The widening cast has to come before the shift, because shifting a 32-bit value by 32 bits is
  // undefined.
  return (static_cast<std::uint64_t>(words[0]) << 32) | words[1];
}

std::uint64_t RunOpenSslDes(std::uint64_t key, DesDirection direction,
                            std::uint64_t block) {
  DES_cblock key_block;
  KeyBytes(key, key_block);
  DES_key_schedule schedule;
  // The unchecked call accepts a key whatever its parity bits are. Random keys mostly have wrong
  // parity, and the checking variant would refuse them.
  DES_set_key_unchecked(&key_block, &schedule);
  DES_cblock input;
  DES_cblock output;
  KeyBytes(block, input);
  DES_ecb_encrypt(&input, &output, &schedule,
                  direction == DesDirection::kEncrypt ? DES_ENCRYPT
                                                      : DES_DECRYPT);
  std::uint64_t result = 0;
  // This reverses KeyBytes: the first output byte is pushed up by seven more shifts and ends in
  // the top eight bits.
  for (int i = 0; i < 8; ++i) result = (result << 8) | output[i];
  return result;
}

TEST(CryptoDesTest, MatchesPublishedKnownAnswers) {
  for (const DesKnownAnswer& answer : kKnownAnswers) {
    SCOPED_TRACE(testing::Message() << std::hex << "key " << answer.key
                                    << " plain " << answer.plain);
    EXPECT_EQ(answer.cipher,
              RunDes(answer.key, DesDirection::kEncrypt, answer.plain));
    // Each row is also run backwards from its cipher, so a key schedule that is wrong in one
    // direction only still shows up.
    EXPECT_EQ(answer.plain,
              RunDes(answer.key, DesDirection::kDecrypt, answer.cipher));
  }
}

TEST(CryptoDesTest, IgnoresTheParityBitsOfTheKey) {
  const DesKnownAnswer& answer = kKnownAnswers[0];
  // The mask flips the lowest bit of each key byte, so 13 34 57 79 becomes 12 35 56 78. DES leaves
  // these eight bits out of its 56-bit key, so the cipher must stay the same.
  const std::uint64_t flipped_parity = answer.key ^ 0x0101010101010101;
  EXPECT_EQ(answer.cipher,
            RunDes(flipped_parity, DesDirection::kEncrypt, answer.plain));
}

TEST(CryptoDesTest, AgreesWithOpenSslOnRandomKeysAndBlocks) {
  // The fixed seed gives the same keys and blocks on each run, so a failure can be repeated.
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 400; ++i) {
    const std::uint64_t key = random();
    const std::uint64_t block = random();
    SCOPED_TRACE(testing::Message() << std::hex << "key " << key << " block "
                                    << block);
    const std::uint64_t enciphered = RunDes(key, DesDirection::kEncrypt, block);
    ASSERT_EQ(RunOpenSslDes(key, DesDirection::kEncrypt, block), enciphered);
    // Here the random block itself is deciphered, so decryption is compared with OpenSSL on input
    // that did not come from our own encryption. The last check then closes the round trip.
    ASSERT_EQ(RunOpenSslDes(key, DesDirection::kDecrypt, block),
              RunDes(key, DesDirection::kDecrypt, block));
    ASSERT_EQ(block, RunDes(key, DesDirection::kDecrypt, enciphered));
  }
}

TEST(CryptoDesTest, BigEndianWordsRoundTrip) {
  const std::uint8_t bytes[4] = {0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(0x89ABCDEFu, LoadBigEndian32(bytes));
  std::uint8_t stored[4] = {};
  StoreBigEndian32(0x01234567u, stored);
  const std::uint8_t expected[4] = {0x01, 0x23, 0x45, 0x67};
  EXPECT_EQ(0, std::memcmp(expected, stored, sizeof expected));
}

}  // namespace
