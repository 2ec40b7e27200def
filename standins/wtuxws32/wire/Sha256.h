// HMAC-SHA-256 (RFC 2104) over the stand-ins' shared SHA-256, for the
// challenge and response of the client's login: the password itself never
// travels.
#ifndef STANDINS_WTUXWS32_WIRE_SHA256_H_
#define STANDINS_WTUXWS32_WIRE_SHA256_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace wtuxwire {

constexpr std::size_t kSha256Size = 32;

// The 32-byte digest of `length` bytes at `data`.
std::string Sha256(const void* data, std::size_t length);

// The 32-byte HMAC-SHA-256 of `message` under `key`.
std::string HmacSha256(const std::string& key, const std::string& message);

// Compares two texts in time that depends only on their lengths.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

}  // namespace wtuxwire

#endif  // STANDINS_WTUXWS32_WIRE_SHA256_H_
