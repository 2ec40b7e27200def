// The plug-in's dynamic symbol table holds the six entry points and nothing
// else, and each of them is found by its plain name.
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "hostapi/PluginExports.h"
#include "platform/child_process.h"
#include "platform/dynamic_library.h"

namespace {

constexpr std::size_t kMaxOutput = 1 << 20;

TEST(PluginExportsTest, DynamicSymbolTableHoldsExactlyTheSixEntryPoints) {
  std::string output;
  int exit_code = -1;
  ASSERT_TRUE(platform::RunAndCaptureOutput({"nm", "-D", "--defined-only", PLUGIN_LIBRARY_PATH},
                                            kMaxOutput, &output, &exit_code));
  ASSERT_EQ(0, exit_code) << output;
  std::set<std::string> names;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    fields >> address >> type >> name;
    ASSERT_FALSE(name.empty()) << line;
    names.insert(name);
  }
  EXPECT_EQ(std::set<std::string>({"OnLoad", "OnUnLoad", "OnStart", "Run", "OnStop",
                                   "OnReceive"}),
            names);
}

TEST(PluginExportsTest, EachEntryPointIsFoundByItsNameAndInternalsAreNot) {
  platform::LibraryHandle library = platform::LoadLibraryFile(PLUGIN_LIBRARY_PATH);
  ASSERT_NE(nullptr, library) << platform::LastLibraryError();
  for (const char* name : {hostapi::kOnLoadExport, hostapi::kOnUnLoadExport,
                           hostapi::kOnStartExport, hostapi::kRunExport,
                           hostapi::kOnStopExport, hostapi::kOnReceiveExport}) {
    EXPECT_NE(nullptr, platform::FindLibrarySymbol(library, name)) << name;
  }
  // Functions of the plug-in's own libraries stay inside it.
  for (const char* name : {"_Z9GetQrySQLv", "_Z18OpenProcessLogFileRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
                           "_Z22PluginServiceInterfacev", "g_logThreshold"}) {
    EXPECT_EQ(nullptr, platform::FindLibrarySymbol(library, name)) << name;
  }
}

// The query library, the Tuxedo client and openapi that sit beside the
// plug-in in an installation are found by their bare names.
TEST(PluginExportsTest, LibrariesBesideThePluginAreSearchedFirst) {
  std::string output;
  int exit_code = -1;
  ASSERT_TRUE(platform::RunAndCaptureOutput({"readelf", "-d", PLUGIN_LIBRARY_PATH}, kMaxOutput,
                                            &output, &exit_code));
  ASSERT_EQ(0, exit_code) << output;
  EXPECT_NE(std::string::npos, output.find("(RUNPATH)")) << output;
  EXPECT_NE(std::string::npos, output.find("Library runpath: [$ORIGIN")) << output;
  EXPECT_NE(std::string::npos, output.find("Shared library: [libopenapi.so]")) << output;
}

}  // namespace
