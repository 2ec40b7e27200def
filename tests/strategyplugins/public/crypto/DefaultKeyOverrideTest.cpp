// The installation's setting replaces the default key, and it is kept once
// read.
#include "crypto/PasswordCipher.h"

#include <gtest/gtest.h>

#include "platform/environment.h"

namespace {

TEST(CryptoDefaultKeyOverrideTest, TakesTheEnvironmentVariable) {
  ASSERT_TRUE(platform::WriteEnvironmentVariable(kPasswordKeyVariable,
                                                 "DeskKey2026"));
  EXPECT_EQ("DeskKey2026", DefaultPasswordKey());
  ASSERT_TRUE(platform::RemoveEnvironmentVariable(kPasswordKeyVariable));
  EXPECT_EQ("DeskKey2026", DefaultPasswordKey());
}

}  // namespace
