// SHA-256 (FIPS 180-4), shared by the stand-ins: the query library's salted
// password hashes and the Tuxedo client's challenge and response.
#ifndef STANDINS_SHARED_SHA256_H_
#define STANDINS_SHARED_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Incremental hashing: Update any number of times, then Finish once.
class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t size);
  void Update(const std::string& text) { Update(text.data(), text.size()); }
  // Returns the digest.  REQUIRES: called once; no Update afterwards.
  Sha256Digest Finish();

 private:
  void Compress(const std::uint8_t block[64]);

  std::uint32_t state_[8];
  std::uint8_t buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t total_bytes_ = 0;
};

// Returns the digest of `text` in lower-case hexadecimal (64 digits).
std::string Sha256Hex(const std::string& text);

// Returns `bytes` as lower-case hexadecimal.
std::string ToHex(const std::uint8_t* bytes, std::size_t size);

}  // namespace standin

#endif  // STANDINS_SHARED_SHA256_H_
