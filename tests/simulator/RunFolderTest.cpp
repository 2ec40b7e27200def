// The run folder: new per run, never an old run's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "RunFolder.h"
#include "RunSecrets.h"
#include "os/RunFiles.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Checks how CreateRunFolder names, creates and protects a run's folder, and that each run gets
// its own secrets. An empty name asks for a default one made from the time, and a name already
// taken gets a suffix. A name given by the user is placed under the base folder, and is refused
// rather than changed when the folder already holds something.
TEST(SimulatorRunFolder, DefaultFoldersAreNewEvenWithinOneSecond) {
  const std::string base = simtest::NewTempFolder("folder");
  // A fixed time gives both calls the same default name, which forces the collision that the
  // suffix "-2" has to resolve.
  const int64_t now = 1797958804;
  std::string first, second, error;
  ASSERT_TRUE(sim::CreateRunFolder("", base, now, &first, &error)) << error;
  ASSERT_TRUE(sim::CreateRunFolder("", base, now, &second, &error)) << error;
  EXPECT_EQ(base + "/" + sim::DefaultRunFolderName(now), first);
  EXPECT_EQ(first + "-2", second);
  // Finding the text at position 0 makes this a test of the path's beginning.
  EXPECT_EQ(0u, first.find(base + "/out/sim-"));
  EXPECT_TRUE(sim::IsFolder(first + "/log"));
  struct stat info;
  ASSERT_EQ(0, ::stat(first.c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777u);
  // The logs are the owner's only too.
  ASSERT_EQ(0, ::stat((first + "/log").c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777u);
}

TEST(SimulatorRunFolder, AGivenFolderMustBeNewOrEmpty) {
  const std::string base = simtest::NewTempFolder("given");
  std::string folder, error;
  ASSERT_TRUE(sim::CreateRunFolder("run", base, 0, &folder, &error)) << error;
  EXPECT_EQ(base + "/run", folder);
  EXPECT_FALSE(sim::CreateRunFolder("run", base, 0, &folder, &error));  // holds log/ now
  EXPECT_NE(std::string::npos, error.find("is not empty")) << error;
  // An empty plain file: the path exists but cannot serve as a folder, which is a different
  // refusal from the one above.
  std::FILE* file = std::fopen((base + "/plain").c_str(), "w");
  ASSERT_NE(nullptr, file);
  std::fclose(file);
  EXPECT_FALSE(sim::CreateRunFolder(base + "/plain", base, 0, &folder, &error));
  EXPECT_NE(std::string::npos, error.find("is not a folder")) << error;
}

TEST(SimulatorRunSecrets, EachRunHasItsOwnPasswordsWithinTheFormatsLimits) {
  sim::RunSecrets a, b;
  std::string error;
  ASSERT_TRUE(sim::MakeRunSecrets(&a, &error)) << error;
  ASSERT_TRUE(sim::MakeRunSecrets(&b, &error)) << error;
  // The first comparison is between two runs, the second between the two accounts of one run.
  EXPECT_NE(a.limited_password, b.limited_password);
  EXPECT_NE(a.limited_password, a.privileged_password);
  EXPECT_EQ(16u, a.limited_password.size());
  EXPECT_EQ(15u, a.cipher_key.size());
  for (const std::string& secret : {a.limited_password, a.privileged_password, a.cipher_key,
                                    a.tuxedo_password}) {
    EXPECT_EQ(std::string::npos, secret.find_first_not_of(
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
  }
}

}  // namespace
