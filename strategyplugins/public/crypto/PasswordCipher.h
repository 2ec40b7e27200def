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

// Length of every cipher text: 16 bytes as hexadecimal digits.
constexpr std::size_t kPasswordCipherLength = 32;

// The environment variable through which an installation replaces the
// default key text.
extern const char kPasswordKeyVariable[];

// The installation's default key text, used when the configuration gives
// none.  It is the value of the environment variable VEXA_PASSWORD_KEY when
// that is set, not empty and at most 15 characters long; otherwise
// "SoFtBlUeTaPe".  The variable is read on the first call only; the value
// then stays for the life of the process.
const std::string& DefaultPasswordKey();

// Returns what DefaultPasswordKey would settle on if called for the first
// time now (the variable is read on every call).
std::string ReadDefaultPasswordKeySetting();

// Enciphers `text` (at most 16 characters) with `key` (at most 15).  Returns
// false, leaving `cipher` untouched, when either is too long, or when `text`
// holds a zero byte (the deciphered text would end there).
bool EncryptPassword(const std::string& text, const std::string& key,
                     std::string* cipher);

// Deciphers 32 hexadecimal digits with `key`.  Returns false and an empty
// `text` unless the cipher text has exactly 32 characters and the key at
// most 15.  The plain text ends at its first zero byte.
// The digits are meant to be 0-9 and A-F; any other character (a lower-case
// digit included) counts as its own low four bits, so such a cipher text
// deciphers, always alike, to some other text.
bool DecryptPassword(const std::string& cipher, const std::string& key,
                     std::string* text);

#endif  // STRATEGYPLUGINS_PUBLIC_CRYPTO_PASSWORDCIPHER_H_
