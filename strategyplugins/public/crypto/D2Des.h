// The double-block DES of the password cipher, in the arrangement of the
// public-domain D3DES package (its des2key, D2des and makekey routines):
// three DES passes over a 16-byte block, exchanging words between its two
// halves after the first and the second pass.
#ifndef STRATEGYPLUGINS_PUBLIC_CRYPTO_D2DES_H_
#define STRATEGYPLUGINS_PUBLIC_CRYPTO_D2DES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "crypto/Des.h"

using D2Block = std::array<std::uint8_t, 16>;

// The three schedules of one D2 pass.
struct D2Schedules {
  DesKeySchedule a;
  DesKeySchedule b;
  DesKeySchedule c;
};

// The schedules of a 16-byte key: A = `first` with bytes 0-7, B = the
// opposite direction with bytes 8-15, C = A.
D2Schedules MakeD2Schedules(const D2Block& key, DesDirection first);

// Returns D2 of `block`: DES with A on both halves (bytes 0-7 and 8-15, each
// two big-endian words), exchange of the left half's second word with the
// right half's first, DES with B, the same exchange, DES with C.
D2Block D2(const D2Schedules& schedules, const D2Block& block);

// The first 16 bytes of the initial key from which MakeKey starts.
extern const D2Block kMakeKeyInitialKey;

// Returns the 16-byte key derived from `key_text`: starting from
// kMakeKeyInitialKey with its A = encryption schedule, the text is taken in
// pieces of up to 16 characters (at least one pass, even for an empty text);
// each piece's low 7 bits are XORed into bytes 0, 1, 2 ... and the key is
// replaced by D2 of itself.
D2Block MakeKey(const std::string& key_text);

#endif  // STRATEGYPLUGINS_PUBLIC_CRYPTO_D2DES_H_
