/*
 * Converts passwords to and from fixed-length hexadecimal cipher text. Both directions expand the
 * key text with MakeKey and run a single D2 block, differing in the direction given to
 * MakeD2Schedules. The default key text is chosen separately, and callers pass it in like any
 * other key.
 */
#include "crypto/PasswordCipher.h"

#include <cstdint>

#include "crypto/D2Des.h"
#include "platform/environment.h"

const char kPasswordKeyVariable[] = "VEXA_PASSWORD_KEY";

namespace {

// The key text used when neither the configuration nor the installation's
// environment gives one.
const char kBuiltInPasswordKey[] = "SoFtBlUeTaPe";

// Must stay upper case: HexDigitValue reads 'A' as 10 but 'a' (0x61) as 1.
const char kHexDigits[] = "0123456789ABCDEF";

std::uint8_t HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9')
    return static_cast<std::uint8_t>(digit - '0');
  if (digit >= 'A' && digit <= 'F') {
    return static_cast<std::uint8_t>(digit - 'A' + 10);
  }
  return static_cast<std::uint8_t>(digit) & 0x0Fu;
}

}  // namespace

std::string ReadDefaultPasswordKeySetting() {
  std::string value;
  // A setting of 16 or more characters is passed over whole, not shortened to fit.
  if (platform::ReadEnvironmentVariable(kPasswordKeyVariable, &value) &&
      !value.empty() && value.size() <= kMaxPasswordKeyLength) {
    return value;
  }
  return kBuiltInPasswordKey;
}

const std::string& DefaultPasswordKey() {
  static const std::string key = ReadDefaultPasswordKeySetting();
  return key;
}

bool EncryptPassword(const std::string& text, const std::string& key,
                     std::string* cipher) {
  if (text.size() > kMaxPasswordLength || key.size() > kMaxPasswordKeyLength ||
      text.find('\0') != std::string::npos) {
    return false;
  }
  const D2Schedules schedules =
      MakeD2Schedules(MakeKey(key), DesDirection::kEncrypt);
  // Starts zeroed, so a shorter password is padded with the zero bytes at which DecryptPassword
  // stops.
  D2Block plain{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    plain[i] = static_cast<std::uint8_t>(text[i]);
  }
  const D2Block enciphered = D2(schedules, plain);
  std::string digits;
  digits.reserve(kPasswordCipherLength);
  for (std::uint8_t byte : enciphered) {
    digits.push_back(kHexDigits[byte >> 4]);
    digits.push_back(kHexDigits[byte & 0x0F]);
  }
  *cipher = digits;
  return true;
}

bool DecryptPassword(const std::string& cipher, const std::string& key,
                     std::string* text) {
  // Cleared before the checks so that a failure leaves it empty. `text` must therefore not be the
  // same string as `cipher`, which would be emptied before it is read.
  text->clear();
  if (cipher.size() != kPasswordCipherLength ||
      key.size() > kMaxPasswordKeyLength) {
    return false;
  }
  const D2Schedules schedules =
      MakeD2Schedules(MakeKey(key), DesDirection::kDecrypt);
  D2Block enciphered;
  for (std::size_t i = 0; i < enciphered.size(); ++i) {
    enciphered[i] = static_cast<std::uint8_t>(
        (HexDigitValue(cipher[2 * i]) << 4) | HexDigitValue(cipher[2 * i + 1]));
  }
  const D2Block plain = D2(schedules, enciphered);
  // The length test comes first: a 16-character password has no zero byte to end it, and plain[16]
  // must not be read.
  for (std::size_t i = 0; i < kMaxPasswordLength && plain[i] != 0; ++i) {
    text->push_back(static_cast<char>(plain[i]));
  }
  return true;
}
