/*
 * Checks that the server type follows from the presence of one library file, and that each query
 * looks at the disk again and logs its result.
 */
#include "config/ServerType.h"

#include <string>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "ScratchDirectory.h"
#include "pvlog/LogService.h"

namespace {

// The last component of the directory is replaced by bin, so "/opt/host/run" leads to
// "/opt/host/bin". A name without a slash has no parent to cut to, and bin is appended to it:
// "run/bin".
TEST(ConfigServerTypeTest, ProbeIsTheLibraryInBinBesideTheCurrentDirectory) {
  struct Case {
    const char* directory;
    const char* probe;
  } cases[] = {
      {"/opt/host/run", "/opt/host/bin/libwtuxws32.so"},
      {"/run", "/bin/libwtuxws32.so"},
      {"/", "/bin/libwtuxws32.so"},
      {"run", "run/bin/libwtuxws32.so"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.probe, ServerTypeProbePath(c.directory)) << c.directory;
  }
}

TEST(ConfigServerTypeTest, TuxedoWithoutTheLibraryZephWithIt) {
  // Enters "run" so that the sibling bin lies within the scratch folder.
  ScratchDirectory scratch("run");
  LegacyLogCapture legacy(scratch.root() + "/legacy-config.xml", 0);

  EXPECT_EQ(kServerTypeTuxedo, GetServerType());
  auto messages = legacy.messages();
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(kPVLogLevelDebug, messages[0].level);
  EXPECT_EQ("[GetServerType]后台模式：TUXEDO", messages[0].text);

  // The library in the current directory's own bin does not count.
  scratch.WriteFile("bin/libwtuxws32.so", "");
  EXPECT_EQ(kServerTypeTuxedo, GetServerType());

  scratch.WriteFile("../bin/libwtuxws32.so", "");
  EXPECT_EQ(kServerTypeZeph, GetServerType());
  messages = legacy.messages();
  // Three queries leave three messages, one per call, so the ZEPH result is at index 2.
  ASSERT_EQ(3u, messages.size());
  EXPECT_EQ(kPVLogLevelDebug, messages[2].level);
  EXPECT_EQ("[GetServerType]后台模式：ZEPH", messages[2].text);
}

}  // namespace
