// The cipher of the configuration's database password and of the privileged
// account's stored password: DES in the arrangement of the public-domain
// D3DES package (makekey, des2key, D2des), written as 32 upper-case
// hexadecimal digits.
#ifndef STRATEGYPLUGINS_PUBLIC_CRYPTO_PASSWORDCIPHER_H_
#define STRATEGYPLUGINS_PUBLIC_CRYPTO_PASSWORDCIPHER_H_

#include <cstddef>
#include <string>

// Longest password that can be enciphered, and longest key text.
constexpr std::size_t kMaxPasswordLength = 16;
constexpr std::size_t kMaxPasswordKeyLength = 15;

// The installation's default key text, used when the configuration gives
// none.  Its value is "SoFtBlUeTaPe" unless the installation overrides it
// (see PasswordCipher.cpp).
const std::string& DefaultPasswordKey();

// Enciphers `text` (at most 16 characters) with `key` (at most 15).  Returns
// false, leaving `cipher` untouched, when either is too long.
bool EncryptPassword(const std::string& text, const std::string& key,
                     std::string* cipher);

// Deciphers 32 hexadecimal digits with `key`.  Returns false and an empty
// `text` unless the cipher text has exactly 32 characters and the key at
// most 15.  The plain text ends at its first zero byte.
bool DecryptPassword(const std::string& cipher, const std::string& key,
                     std::string* text);

#endif  // STRATEGYPLUGINS_PUBLIC_CRYPTO_PASSWORDCIPHER_H_
