/*
 * Checks SHA-256 against published digests and against itself, with the same text hashed whole by
 * Sha256Hex and in pieces through Update and Finish.
 */
#include "shared/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace standin {
namespace {

TEST(StandinSha256, KnownAnswers) {
  // FIPS 180-4 examples and the million-'a' vector.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  Sha256 hash;
  const std::string chunk(1000, 'a');
  // 1000 bytes are 15 blocks of 64 and 40 over, so a partly filled block has to carry across
  // calls.
  for (int i = 0; i < 1000; ++i) hash.Update(chunk);
  Sha256Digest digest = hash.Finish();
  EXPECT_EQ(ToHex(digest.data(), digest.size()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(StandinSha256, BlockBoundariesAgreeWithOneShot) {
  // 55, 56 and 64 bytes put the length field on either side of a block.
  for (std::size_t size : {55u, 56u, 63u, 64u, 65u, 119u}) {
    const std::string text(size, 'x');
    Sha256 pieces;
    for (char c : text) pieces.Update(&c, 1);
    Sha256Digest digest = pieces.Finish();
    EXPECT_EQ(ToHex(digest.data(), digest.size()), Sha256Hex(text)) << size;
  }
}

}  // namespace
}  // namespace standin
