// The password cipher: the known answer, round trips, the limits, and
// cipher texts that are not what the cipher writes.
#include "crypto/PasswordCipher.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "crypto/D2Des.h"
#include "platform/environment.h"

namespace {

const char kKnownPassword[] = "trade10pwd";
const char kKnownKey[] = "SoFtBlUeTaPe";
const char kKnownCipher[] = "6B4BFA3FCEFAC6635CF2E12EBD1151B1";

// A text of `length` non-zero bytes that differs with `seed`, with bytes
// above 0x7F among them (GBK passwords are possible).
std::string SampleText(std::size_t length, unsigned seed) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    // The remainder lies in 0..254, so adding 1 gives 1..255 and never a zero byte, which
    // EncryptPassword refuses inside a text. With seed 1 the first bytes are 38, 139 and 240, so
    // values above 0x7F appear from the second character on.
    text.push_back(static_cast<char>(1 + (seed * 37 + i * 101) % 255));
  }
  return text;
}

// An empty text passes too, which is why the callers' length check is needed beside this one.
bool IsUpperCaseHex(const std::string& text) {
  return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

TEST(CryptoPasswordCipherTest, EnciphersTheKnownAnswer) {
  std::string cipher;
  ASSERT_TRUE(EncryptPassword(kKnownPassword, kKnownKey, &cipher));
  EXPECT_EQ(kKnownCipher, cipher);
}

TEST(CryptoPasswordCipherTest, DeciphersTheKnownAnswer) {
  std::string text;
  ASSERT_TRUE(DecryptPassword(kKnownCipher, kKnownKey, &text));
  EXPECT_EQ(kKnownPassword, text);
}

// Both loops include zero and the maximum, so an empty text and an empty key are valid input. The
// cipher has the same length for each text length, so its size does not tell how long the password
// is.
TEST(CryptoPasswordCipherTest, RoundTripsEveryTextAndKeyLength) {
  for (std::size_t text_length = 0; text_length <= kMaxPasswordLength;
       ++text_length) {
    for (std::size_t key_length = 0; key_length <= kMaxPasswordKeyLength;
         ++key_length) {
      SCOPED_TRACE(testing::Message() << "text " << text_length << " key "
                                      << key_length);
      const std::string text = SampleText(text_length, 1);
      const std::string key = SampleText(key_length, 2);
      std::string cipher;
      ASSERT_TRUE(EncryptPassword(text, key, &cipher));
      EXPECT_EQ(kPasswordCipherLength, cipher.size());
      EXPECT_TRUE(IsUpperCaseHex(cipher)) << cipher;
      std::string back;
      ASSERT_TRUE(DecryptPassword(cipher, key, &back));
      EXPECT_EQ(text, back);
    }
  }
}

TEST(CryptoPasswordCipherTest, DifferentKeysGiveDifferentCiphers) {
  std::string with_known_key;
  std::string with_empty_key;
  ASSERT_TRUE(EncryptPassword(kKnownPassword, kKnownKey, &with_known_key));
  ASSERT_TRUE(EncryptPassword(kKnownPassword, "", &with_empty_key));
  EXPECT_NE(with_known_key, with_empty_key);
  std::string text;
  // Deciphering with the wrong key still returns true and yields some other text. A true result
  // therefore says only that the lengths were acceptable, not that the key was right.
  ASSERT_TRUE(DecryptPassword(with_known_key, "", &text));
  EXPECT_NE(kKnownPassword, text);
}

// Only the low 7 bits of each key character count.
TEST(CryptoPasswordCipherTest, KeyCharactersCountByTheirLowSevenBits) {
  std::string high_bit_key = kKnownKey;
  // Setting the top bit turns 'S' from 0x53 into 0xD3 and leaves the low seven bits as they were,
  // so the known cipher must come out again.
  for (char& c : high_bit_key) c = static_cast<char>(c | 0x80);
  std::string cipher;
  ASSERT_TRUE(EncryptPassword(kKnownPassword, high_bit_key, &cipher));
  EXPECT_EQ(kKnownCipher, cipher);
}

TEST(CryptoPasswordCipherTest, RefusesTooLongTextsAndKeys) {
  struct Case {
    std::string text;
    std::string key;
  };
  // The cases go one past each limit, then well past the text limit, and last try a zero byte
  // inside the text. The explicit length 9 keeps that zero in the string; without it the literal
  // would end at "pass" and be an acceptable password.
  const Case cases[] = {
      {std::string(kMaxPasswordLength + 1, 'p'), kKnownKey},
      {std::string(40, 'p'), kKnownKey},
      {kKnownPassword, std::string(kMaxPasswordKeyLength + 1, 'k')},
      {std::string("pass\0word", 9), kKnownKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << c.text.size() << " key "
                                    << c.key.size());
    std::string cipher = "untouched";
    EXPECT_FALSE(EncryptPassword(c.text, c.key, &cipher));
    // A refused encryption leaves the output as it was, whereas a refused decryption empties it.
    // Callers must not treat the two alike.
    EXPECT_EQ("untouched", cipher);
  }
}

TEST(CryptoPasswordCipherTest, RefusesCipherTextsOfAnyOtherLength) {
  const std::string known = kKnownCipher;
  // The lengths are 0, 31, 33 and 64. Even two whole ciphers in a row are refused, so the input is
  // not read block by block until it ends.
  const std::string cases[] = {"", known.substr(0, 31), known + "0",
                               known + known};
  for (const std::string& cipher : cases) {
    SCOPED_TRACE(cipher.size());
    std::string text = "stale";
    EXPECT_FALSE(DecryptPassword(cipher, kKnownKey, &text));
    EXPECT_EQ("", text);
  }
}

TEST(CryptoPasswordCipherTest, RefusesATooLongKeyWhenDeciphering) {
  std::string text = "stale";
  // The cipher text is the known good one, so only the key's length can cause the refusal.
  EXPECT_FALSE(DecryptPassword(
      kKnownCipher, std::string(kMaxPasswordKeyLength + 1, 'k'), &text));
  EXPECT_EQ("", text);
}

// Lower-case digits are not the cipher's own: they decipher, always alike,
// to some other text.
TEST(CryptoPasswordCipherTest, LowerCaseDigitsDecipherToAnotherText) {
  std::string lower = kKnownCipher;
  for (char& c : lower) {
    // Only the letters change, 'A' to 'a' and so on; the digits 0 to 9 are the same in both forms.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  std::string first;
  std::string second;
  ASSERT_TRUE(DecryptPassword(lower, kKnownKey, &first));
  ASSERT_TRUE(DecryptPassword(lower, kKnownKey, &second));
  EXPECT_NE(kKnownPassword, first);
  EXPECT_EQ(first, second);
}

TEST(CryptoPasswordCipherTest, ArbitraryCipherBytesDecipherSafely) {
  std::mt19937 random(4662);
  for (int i = 0; i < 300; ++i) {
    std::string cipher;
    for (std::size_t j = 0; j < kPasswordCipherLength; ++j) {
      // All 256 byte values can occur, zero included, so most of these characters are not hex
      // digits at all. Deciphering must still succeed, stay within the password limit, hold no
      // zero byte and give the same text twice.
      cipher.push_back(static_cast<char>(random() & 0xFF));
    }
    std::string text;
    ASSERT_TRUE(DecryptPassword(cipher, kKnownKey, &text));
    EXPECT_LE(text.size(), kMaxPasswordLength);
    EXPECT_EQ(std::string::npos, text.find('\0'));
    std::string again;
    ASSERT_TRUE(DecryptPassword(cipher, kKnownKey, &again));
    EXPECT_EQ(text, again);
  }
}

// A key text longer than one piece takes a second pass.
TEST(CryptoPasswordCipherTest, MakeKeyTakesLongTextsInPiecesOfSixteen) {
  const std::string sixteen(16, 'k');
  // The seventeenth character falls into a second piece. If only the first sixteen were used, both
  // keys would be equal.
  EXPECT_NE(MakeKey(sixteen), MakeKey(sixteen + "k"));
  EXPECT_NE(MakeKey(""), kMakeKeyInitialKey);
  // The low seven bits of 0x80 are all zero, so sixteen such characters count like no characters
  // at all. The check before it shows that an empty text still goes through a pass and does not
  // just return the initial key.
  EXPECT_EQ(MakeKey(""), MakeKey(std::string(16, '\x80')));
}

// The test calls the function that reads the setting afresh. DefaultPasswordKey keeps its first
// answer for the whole process, so it could not follow the changes from case to case.
TEST(CryptoPasswordCipherTest, KeySettingComesFromTheEnvironment) {
  struct Case {
    bool set;
    std::string value;
    std::string expected;
  };
  // An unset variable, an empty one and one that is a character too long all fall back to the
  // built-in key. A value of exactly the maximum length is still taken.
  const Case cases[] = {
      {false, "", "SoFtBlUeTaPe"},
      {true, "", "SoFtBlUeTaPe"},
      {true, "DeskKey2026", "DeskKey2026"},
      {true, std::string(kMaxPasswordKeyLength, 'K'),
       std::string(kMaxPasswordKeyLength, 'K')},
      {true, std::string(kMaxPasswordKeyLength + 1, 'K'), "SoFtBlUeTaPe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set << " '" << c.value << "'");
    if (c.set) {
      ASSERT_TRUE(platform::WriteEnvironmentVariable(kPasswordKeyVariable,
                                                     c.value));
    } else {
      ASSERT_TRUE(platform::RemoveEnvironmentVariable(kPasswordKeyVariable));
    }
    EXPECT_EQ(c.expected, ReadDefaultPasswordKeySetting());
  }
  // The last case leaves an overlong value set, and tests that run later in this process would
  // inherit it.
  platform::RemoveEnvironmentVariable(kPasswordKeyVariable);
}

}  // namespace
