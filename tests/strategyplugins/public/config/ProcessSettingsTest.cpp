// GetConfigSettings reads the file once per process, so this executable
// holds the only test that calls it.
#include <string>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "ScratchDirectory.h"
#include "config/ConfigSettings.h"
#include "config/ServerType.h"

namespace {

TEST(ConfigProcessSettingsTest, ReadsTheCurrentDirectoryOnceWithTheServerType) {
  // Entering a subfolder keeps "../bin" inside the scratch folder.
  ScratchDirectory scratch("run");
  // Must be in place before the first GetConfigSettings call, which logs the server mode.
  LegacyLogCapture legacy(scratch.root() + "/legacy-config.xml", 0);
  // An empty file is enough to select ZEPH mode: its presence counts, not its content.
  scratch.WriteFile("../bin/libwtuxws32.so", "");
  scratch.WriteFile("if-config.xml",
                    "<if-config><db><dbname>TRADE</dbname></db>"
                    "<KxAppServer><TuxedoIp>a:1;b:2</TuxedoIp></KxAppServer>"
                    "</if-config>");

  CConfigSettings* settings = GetConfigSettings();
  ASSERT_NE(nullptr, settings);
  EXPECT_EQ(kServerTypeZeph, settings->serverType);
  EXPECT_EQ("a:1;b:2", settings->TuxedoIp);  // not cut in ZEPH mode
  EXPECT_EQ("TRADE", settings->dbname);
  EXPECT_EQ(scratch.current() + "/if-config.xml", settings->path());
  EXPECT_TRUE(legacy.Contains("[GetServerType]后台模式：ZEPH"));

  // The file now says OTHER, so getting the same pointer and TRADE again shows that later calls do
  // not reread it. Changes made while the process runs have no effect.
  scratch.WriteFile("if-config.xml",
                    "<if-config><db><dbname>OTHER</dbname></db></if-config>");
  EXPECT_EQ(settings, GetConfigSettings());
  EXPECT_EQ("TRADE", GetConfigSettings()->dbname);
}

}  // namespace
