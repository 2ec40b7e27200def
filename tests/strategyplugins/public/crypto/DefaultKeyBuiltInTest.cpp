// Without the installation's setting, the default key is the built-in one,
// and it is kept once read.
#include "crypto/PasswordCipher.h"

#include <gtest/gtest.h>

#include "platform/environment.h"

namespace {

TEST(CryptoDefaultKeyBuiltInTest, IsSoftBlueTapeAndIsReadOnce) {
  ASSERT_TRUE(platform::RemoveEnvironmentVariable(kPasswordKeyVariable));
  EXPECT_EQ("SoFtBlUeTaPe", DefaultPasswordKey());
  ASSERT_TRUE(platform::WriteEnvironmentVariable(kPasswordKeyVariable,
                                                 "LaterKey"));
  EXPECT_EQ("SoFtBlUeTaPe", DefaultPasswordKey());
  platform::RemoveEnvironmentVariable(kPasswordKeyVariable);
}

}  // namespace
