/*
 * Builds a 16-byte block cipher from three DES passes and uses it to condense key text into a key.
 * MakeD2Schedules prepares the passes for one direction, D2 runs them, and MakeKey calls both with
 * a fixed starting key.
 */
#include "crypto/D2Des.h"

// Serves twice in MakeKey: as the key of its fixed schedules and as the starting value of the
// result.
const D2Block kMakeKeyInitialKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB,
                                    0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98,
                                    0x76, 0x54, 0x32, 0x10};

namespace {

DesDirection Opposite(DesDirection direction) {
  return direction == DesDirection::kEncrypt ? DesDirection::kDecrypt
                                             : DesDirection::kEncrypt;
}

void ApplyToBoth(const DesKeySchedule& schedule, std::uint32_t left[2],
                 std::uint32_t right[2]) {
  schedule.Apply(left);
  schedule.Apply(right);
}

void ExchangeMiddleWords(std::uint32_t left[2], std::uint32_t right[2]) {
  const std::uint32_t saved = left[1];
  left[1] = right[0];
  right[0] = saved;
}

}  // namespace

// Making the schedules with the other `first` undoes D2: A and C are equal, B flips too, and the
// word exchange is its own inverse.
D2Schedules MakeD2Schedules(const D2Block& key, DesDirection first) {
  D2Schedules schedules;
  schedules.a = DesKeySchedule(key.data(), first);
  schedules.b = DesKeySchedule(key.data() + 8, Opposite(first));
  schedules.c = schedules.a;
  return schedules;
}

D2Block D2(const D2Schedules& schedules, const D2Block& block) {
  std::uint32_t left[2] = {LoadBigEndian32(&block[0]),
                           LoadBigEndian32(&block[4])};
  std::uint32_t right[2] = {LoadBigEndian32(&block[8]),
                            LoadBigEndian32(&block[12])};
  ApplyToBoth(schedules.a, left, right);
  ExchangeMiddleWords(left, right);
  ApplyToBoth(schedules.b, left, right);
  ExchangeMiddleWords(left, right);
  ApplyToBoth(schedules.c, left, right);
  D2Block result;
  StoreBigEndian32(left[0], &result[0]);
  StoreBigEndian32(left[1], &result[4]);
  StoreBigEndian32(right[0], &result[8]);
  StoreBigEndian32(right[1], &result[12]);
  return result;
}

D2Block MakeKey(const std::string& key_text) {
  const D2Schedules schedules =
      MakeD2Schedules(kMakeKeyInitialKey, DesDirection::kEncrypt);
  D2Block key = kMakeKeyInitialKey;
  std::size_t offset = 0;
  // A 20-character text takes two passes: 16 characters, then 4 into bytes 0-3. The body runs
  // before the test, so an empty text still gets one pass.
  do {
    for (std::size_t i = 0; i < key.size() && offset < key_text.size();
         ++i, ++offset) {
      key[i] ^= static_cast<std::uint8_t>(key_text[offset]) & 0x7Fu;
    }
    key = D2(schedules, key);
  } while (offset < key_text.size());
  return key;
}
