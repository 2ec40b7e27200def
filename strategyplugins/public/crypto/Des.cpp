/*
 * Enciphers or deciphers 64-bit blocks in two stages. The DesKeySchedule constructor turns 8 key
 * bytes into sixteen round keys, and Apply runs one and the same round loop for both directions,
 * since the order of those keys alone tells them apart. Permute serves the table-driven bit
 * selections, while the S-box lookups come from a table built at compile time. Apply changes
 * nothing but the caller's block, so one schedule can serve many blocks.
 */
#include "crypto/Des.h"

#include <cstddef>

// The tables below are those of FIPS 46-3.  Bit positions count from 1 at
// the most significant bit, as the standard writes them.

namespace {

constexpr std::uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of kInitialPermutation: that table moves bit 58 to position 1, and entry 58 here
// moves bit 1 back to position 58.
constexpr std::uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Permuted choice 1: 56 of the key's 64 bits, C (28 bits) then D.
constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Permuted choice 2: the 48 round-key bits out of C and D.
constexpr std::uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, so C and D are back at their starting position after the sixteenth
// round.
constexpr std::uint8_t kLeftShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2,
                                          1, 2, 2, 2, 2, 2, 2, 1};

// The permutation P applied to the S-box outputs.
constexpr std::uint8_t kRoundPermutation[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kSBoxes[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Picks bits of `input` (`input_bits` wide) into a new word: output bit i
// (from the top) is input bit `table[i]`.
constexpr std::uint64_t Permute(std::uint64_t input, int input_bits,
                                const std::uint8_t* table, int output_bits) {
  std::uint64_t output = 0;
  for (int i = 0; i < output_bits; ++i) {
    // Table entries must lie in 1..input_bits, and `input_bits` must be the true width: entry 58
    // of a 64-bit input shifts by 6, entry 1 by 63. A wrong width would pick neighbouring bits.
    const std::uint64_t bit = (input >> (input_bits - table[i])) & 1u;
    output = (output << 1) | bit;
  }
  return output;
}

// The S-boxes joined with P: entry [box][six bits] is the round function's
// contribution of that box, already permuted, so a round is eight lookups.
struct SBoxPermutationTable {
  std::uint32_t entries[8][64];
};

constexpr SBoxPermutationTable MakeSBoxPermutationTable() {
  SBoxPermutationTable table{};
  for (int box = 0; box < 8; ++box) {
    for (int six = 0; six < 64; ++six) {
      // The outer two of the six bits choose the row and the inner four the column. For 51 (binary
      // 110011) the row is 3 and the column 9, which in the first box gives 11.
      const int row = ((six >> 4) & 2) | (six & 1);
      const int column = (six >> 1) & 0xF;
      const std::uint32_t nibble = kSBoxes[box][row][column];
      // Box 0 fills the top four bits (shift 28) and box 7 the lowest four (shift 0), the
      // positions that P expects.
      const std::uint32_t placed = nibble << (28 - 4 * box);
      table.entries[box][six] = static_cast<std::uint32_t>(
          Permute(placed, 32, kRoundPermutation, 32));
    }
  }
  return table;
}

constexpr SBoxPermutationTable kSBoxPermutation = MakeSBoxPermutationTable();

std::uint32_t RotateLeft32(std::uint32_t word, int count) {
  // Counts above 31 do occur: RoundFunction passes 35 for box 1, which becomes 3. A count of 0
  // returns early because the right shift below would then be 32, undefined for a 32-bit word.
  count &= 31;
  if (count == 0) return word;
  return (word << count) | (word >> (32 - count));
}

// `word` must already fit in 28 bits. The mask drops what the left shift pushes past bit 27, while
// the right shift brings it round: 0x08000000 rotated by 1 gives 1.
std::uint32_t RotateLeft28(std::uint32_t word, int count) {
  return ((word << count) | (word >> (28 - count))) & 0x0FFFFFFFu;
}

// f(R, K): the expansion E takes, for box i, the six bits 4i .. 4i+5 of R
// (counting from 1, bit 0 being bit 32), which are the top six bits of R
// rotated left by 4i - 1.
std::uint32_t RoundFunction(std::uint32_t right, std::uint64_t round_key) {
  std::uint32_t result = 0;
  for (int box = 0; box < 8; ++box) {
    // Adding 31 instead of subtracting 1 keeps the count from going negative at box 0. Box 0 thus
    // sees bits 32, 1, 2, 3, 4, 5 and box 1, rotated by 3, sees bits 4 to 9.
    const std::uint32_t expanded = RotateLeft32(right, 4 * box + 31) >> 26;
    const std::uint32_t key_bits =
        static_cast<std::uint32_t>(round_key >> (42 - 6 * box)) & 0x3Fu;
    // OR is enough to combine the boxes, because P sends each box's four bits to places no other
    // box uses.
    result |= kSBoxPermutation.entries[box][expanded ^ key_bits];
  }
  return result;
}

}  // namespace

// Lets D2Schedules be created empty before MakeD2Schedules assigns its members.
DesKeySchedule::DesKeySchedule() : round_keys_() {}

DesKeySchedule::DesKeySchedule(const std::uint8_t key[8],
                               DesDirection direction) {
  std::uint64_t key_word = 0;
  // The first key byte ends up on top, so that its high bit is bit 1 in the tables' numbering.
  for (std::size_t i = 0; i < 8; ++i) key_word = (key_word << 8) | key[i];
  const std::uint64_t chosen = Permute(key_word, 64, kPermutedChoice1, 56);
  std::uint32_t c = static_cast<std::uint32_t>(chosen >> 28) & 0x0FFFFFFFu;
  // The mask matters here: the low 32 bits of `chosen` still carry four bits of C above D.
  std::uint32_t d = static_cast<std::uint32_t>(chosen) & 0x0FFFFFFFu;
  for (int round = 0; round < 16; ++round) {
    c = RotateLeft28(c, kLeftShifts[round]);
    d = RotateLeft28(d, kLeftShifts[round]);
    const std::uint64_t joined = (static_cast<std::uint64_t>(c) << 28) | d;
    // Deciphering needs the same keys in reverse, so the first round's key goes to slot 15 and the
    // last one's to slot 0.
    const int slot = direction == DesDirection::kEncrypt ? round : 15 - round;
    round_keys_[slot] = Permute(joined, 56, kPermutedChoice2, 48);
  }
}

void DesKeySchedule::Apply(std::uint32_t block[2]) const {
  const std::uint64_t input =
      (static_cast<std::uint64_t>(block[0]) << 32) | block[1];
  const std::uint64_t permuted = Permute(input, 64, kInitialPermutation, 64);
  std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
  std::uint32_t right = static_cast<std::uint32_t>(permuted);
  for (int round = 0; round < 16; ++round) {
    // The round function touches one half and is XORed into the other, so the same step with the
    // same key undoes it; the function itself never has to be inverted.
    const std::uint32_t next = left ^ RoundFunction(right, round_keys_[round]);
    left = right;
    right = next;
  }
  // The last round's halves are not exchanged: R16 L16 enters the final
  // permutation.
  const std::uint64_t preoutput =
      (static_cast<std::uint64_t>(right) << 32) | left;
  const std::uint64_t output = Permute(preoutput, 64, kFinalPermutation, 64);
  block[0] = static_cast<std::uint32_t>(output >> 32);
  block[1] = static_cast<std::uint32_t>(output);
}

// Bytes 01 23 45 67 give 0x01234567 on any host, with no alignment needed. Each byte is widened
// before the shift, since as a promoted int a value of 0x80 or more shifted by 24 would not fit.
std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
  return (static_cast<std::uint32_t>(bytes[0]) << 24) |
         (static_cast<std::uint32_t>(bytes[1]) << 16) |
         (static_cast<std::uint32_t>(bytes[2]) << 8) |
         static_cast<std::uint32_t>(bytes[3]);
}

void StoreBigEndian32(std::uint32_t word, std::uint8_t* bytes) {
  bytes[0] = static_cast<std::uint8_t>(word >> 24);
  bytes[1] = static_cast<std::uint8_t>(word >> 16);
  bytes[2] = static_cast<std::uint8_t>(word >> 8);
  bytes[3] = static_cast<std::uint8_t>(word);
}
