/*
 * Draws random letters and digits from the system's secure source and fills a run's accounts with
 * them. The two user names are fixed, while the passwords and the key are new at each call. Both
 * functions write their output only after every draw has succeeded.
 */
#include "RunSecrets.h"

#include "os/SecureRandom.h"

namespace sim {

const char kLimitedUserName[] = "vexa_sim";
const char kPrivilegedUserName[] = "vexa_sim_priv";

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr unsigned kAlphabetSize = sizeof kAlphabet - 1;
// Bytes at or above this value are drawn again, so that every character is
// equally likely.
constexpr unsigned kUnbiasedLimit = 256 - 256 % kAlphabetSize;

}  // namespace

bool RandomAlphanumeric(std::size_t length, std::string* out) {
  std::string text;
  while (text.size() < length) {
    std::string bytes;
    // Asks for twice the length because some bytes are dropped; if the text is still short, the
    // loop draws again.
    if (!ReadSecureRandom(length * 2, &bytes)) return false;
    for (char byte : bytes) {
      const unsigned value = static_cast<unsigned char>(byte);
      // With 62 characters the limit is 248, four full rounds of the alphabet; bytes 248 to 255
      // would favour the first eight characters.
      if (value < kUnbiasedLimit && text.size() < length) text += kAlphabet[value % kAlphabetSize];
    }
  }
  *out = text;
  return true;
}

bool MakeRunSecrets(RunSecrets* secrets, std::string* error) {
  RunSecrets made;
  made.limited_user = kLimitedUserName;
  made.privileged_user = kPrivilegedUserName;
  if (!RandomAlphanumeric(kRunPasswordLength, &made.limited_password) ||
      !RandomAlphanumeric(kRunPasswordLength, &made.privileged_password) ||
      !RandomAlphanumeric(kRunKeyLength, &made.cipher_key) ||
      !RandomAlphanumeric(kRunPasswordLength, &made.tuxedo_password)) {
    *error = "cannot read the system's random source (/dev/urandom) for the run's passwords";
    return false;
  }
  *secrets = made;
  return true;
}

}  // namespace sim
