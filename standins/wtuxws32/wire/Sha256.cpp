/*
 * Returns digests of the shared hash class as raw byte strings, not hex text, and builds the keyed
 * hash and its comparison on them.
 */
#include "wire/Sha256.h"

#include "shared/Sha256.h"

namespace wtuxwire {
namespace {

const std::size_t kBlockSize = 64;

}  // namespace

std::string Sha256(const void* data, std::size_t length) {
  standin::Sha256 hash;
  hash.Update(data, length);
  const standin::Sha256Digest digest = hash.Finish();
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string HmacSha256(const std::string& key, const std::string& message) {
  // The key has to fill exactly one block: a key of 100 bytes is hashed to 32 and then padded with
  // zeros to 64, a key of 10 is only padded.
  std::string block_key = key.size() > kBlockSize ? Sha256(key.data(), key.size()) : key;
  block_key.resize(kBlockSize, '\0');
  std::string inner(kBlockSize, '\0');
  std::string outer(kBlockSize, '\0');
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    inner[i] = static_cast<char>(block_key[i] ^ 0x36);
    outer[i] = static_cast<char>(block_key[i] ^ 0x5c);
  }
  inner += message;
  outer += Sha256(inner.data(), inner.size());
  return Sha256(outer.data(), outer.size());
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Differences are collected without leaving the loop, so the time does not show where the
    // first one is.
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace wtuxwire
