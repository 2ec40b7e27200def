// if-config.xml as the run writes it, read back by the plug-in's own
// reader of the database settings (which also enciphers the password in
// the file on first use).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "InstallationConfig.h"
#include "common/ResultCodes.h"
#include "dbclient/DbConfig.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// The values are picked to need escaping: the database name holds &, < and >, and the Tuxedo
// password both kinds of quote.
sim::InstallationSettings Settings() {
  sim::InstallationSettings settings;
  settings.dbname = "/runs/a&b <1>/trading.db";
  settings.username = "vexa_sim";
  settings.password = "Pw0rdAbCdEfGh12";
  settings.encryptkey = "KeyText0123456";
  settings.tuxedo_address = "127.0.0.1:40123";
  settings.tuxedo_password = "TuxPw\"'x";
  return settings;
}

TEST(SimulatorInstallationConfig, ThePluginReadsEverySettingAndEnciphersThePassword) {
  const std::string folder = simtest::NewTempFolder("ifconfig");
  const std::string path = folder + "/if-config.xml";
  std::string error;
  ASSERT_TRUE(sim::WriteInstallationConfig(path, Settings(), &error)) << error;

  struct stat info;
  ASSERT_EQ(0, ::stat(path.c_str(), &info));
  // The mask drops the file type and keeps the permission bits: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(0600u, info.st_mode & 0777u) << "the file holds passwords";

  DbConnectionSettings read;
  // This call also rewrites the file, so the mode is checked before it and the enciphered text
  // after it.
  ASSERT_EQ(kResultOk, LoadDbConfig(path, &read));
  EXPECT_EQ(Settings().dbname, read.dbname);
  EXPECT_EQ("vexa_sim", read.username);
  // The caller gets the plain password although the file no longer holds it.
  EXPECT_EQ("Pw0rdAbCdEfGh12", read.password);
  EXPECT_EQ("KeyText0123456", read.encryptkey);

  const std::string after = simtest::ReadFile(path);
  // The plain password must be gone, while the entries that the reader has no field for here
  // survive the rewriting.
  EXPECT_EQ(std::string::npos, after.find("Pw0rdAbCdEfGh12")) << after;
  EXPECT_NE(std::string::npos, after.find("<TuxedoIp>127.0.0.1:40123</TuxedoIp>")) << after;
  EXPECT_NE(std::string::npos, after.find("<loglevel>0</loglevel>")) << after;
}

TEST(SimulatorInstallationConfig, ValuesAreEscaped) {
  const std::string text = sim::InstallationConfigText(Settings());
  EXPECT_NE(std::string::npos, text.find("<dbname>/runs/a&amp;b &lt;1&gt;/trading.db</dbname>"));
  // Both quotes are escaped as well, though XML demands that only inside attribute values.
  EXPECT_NE(std::string::npos, text.find("<TuxedoPassword>TuxPw&quot;&apos;x</TuxedoPassword>"));
}

TEST(SimulatorInstallationConfig, AnUnwritableFileIsAClearError) {
  std::string error;
  // The folder does not exist, so the file cannot be created, and the message must name the path.
  EXPECT_FALSE(sim::WriteInstallationConfig("/nonexistent-folder/if-config.xml", Settings(), &error));
  EXPECT_NE(std::string::npos, error.find("/nonexistent-folder/if-config.xml")) << error;
}

}  // namespace
