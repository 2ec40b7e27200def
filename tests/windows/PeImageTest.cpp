// The images of the Windows build as a Windows loader sees them: each
// exports exactly its contract's names, undecorated, and imports nothing
// but Windows itself (and the host's openapi.dll where the contract says
// so).  A runtime DLL of the compiler among the imports (libstdc++-6.dll,
// libgcc_s_dw2-1.dll, libwinpthread-1.dll) would keep the DLL from loading
// on a desk machine; qrydll.dll and wtuxws32.dll are loaded at run time
// and are never imports.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "PeImage.h"
#include "PluginImage.h"
#include "WindowsTestEnvironment.h"
#include "dbclient/QryDllBinding.h"
#include "hostapi/PluginExports.h"
#include "os/RunFiles.h"

namespace {

const char kOpenApiDll[] = "openapi.dll";
const char kQrydllFaultHook[] = "qrydllSetFault";
const char* const kOpenApiFunctions[] = {"PvGetSchemaParameter", "PvFree", "PvWriteEventLog"};

std::set<std::string> PluginExports() {
  return {hostapi::kOnLoadExport, hostapi::kOnUnLoadExport, hostapi::kOnStartExport,
          hostapi::kRunExport,    hostapi::kOnStopExport,   hostapi::kOnReceiveExport};
}

std::set<std::string> QrydllExports() {
  std::set<std::string> names(std::begin(kQryDllEntryPoints), std::end(kQryDllEntryPoints));
  names.insert(kQrydllFaultHook);
  return names;
}

std::set<std::string> AtmiExports() {
  return {"tpinit",  "tpterm",    "tpchkauth",  "tpfree",      "tpalloc",     "tpcall",
          "tpacall", "tpgetrply", "gettperrno", "tpstrerror",  "gettpurcode", "tuxputenv"};
}

std::set<std::string> OpenApiFunctions() {
  return std::set<std::string>(std::begin(kOpenApiFunctions), std::end(kOpenApiFunctions));
}

// What an image takes from the host's openapi.dll.
enum class OpenApiUse {
  kNone,         // nothing: it is no part of the host's side
  kSome,         // some of its functions (the host program: its attach hooks)
  kAllFunctions  // exactly the three host functions (the plug-in)
};

struct ImageCase {
  const char* file;                        // in the Windows build folder
  std::set<std::string> exact_exports;     // the whole export table, when not empty
  std::set<std::string> required_exports;  // names that must be among the exports
  OpenApiUse openapi;
};

// The case as gtest names it in listings and failures.
void PrintTo(const ImageCase& image, std::ostream* out) { *out << image.file; }

std::vector<ImageCase> Images() {
  return {
      {"strategyplugins/marketmaker/vexaautomarketserver.dll", PluginExports(), {},
       OpenApiUse::kAllFunctions},
      {"standins/qrydll/qrydll.dll", QrydllExports(), {}, OpenApiUse::kNone},
      {"standins/wtuxws32/wtuxws32.dll", AtmiExports(), {}, OpenApiUse::kNone},
      {"standins/host/openapi.dll", {}, OpenApiFunctions(), OpenApiUse::kNone},
      {"standins/host/vexa-host.exe", {}, {}, OpenApiUse::kSome},
  };
}

class WindowsImageTest : public ::testing::TestWithParam<ImageCase> {
 protected:
  void SetUp() override {
    objdump_ = sim::FindOnPath(wintest::kObjdumpProgram);
    WINTEST_NEED(!objdump_.empty(), std::string("no ") + wintest::kObjdumpProgram +
                                        " on PATH (Debian package binutils-mingw-w64-i686)");
    path_ = wintest::Win32BuildFile(GetParam().file);
    WINTEST_NEED(wintest::IsRegularFile(path_),
                 "no " + path_ + " (build it with scripts/build-windows.sh)");
    std::string error;
    ASSERT_TRUE(wintest::ReadPeImage(objdump_, path_, &image_, &error)) << error;
  }

  std::string objdump_;
  std::string path_;
  wintest::PeImage image_;
};

TEST_P(WindowsImageTest, ExportsItsContractUndecorated) {
  const ImageCase& image = GetParam();
  if (!image.exact_exports.empty()) {
    EXPECT_EQ(image.exact_exports, image_.exports) << path_;
  }
  for (const std::string& name : image.required_exports) {
    EXPECT_EQ(1u, image_.exports.count(name)) << path_ << " does not export " << name;
  }
  for (const std::string& name : image_.exports) {
    EXPECT_FALSE(wintest::IsDecoratedName(name)) << path_ << " exports the decorated " << name;
  }
}

TEST_P(WindowsImageTest, ImportsOnlyWindowsAndTheHost) {
  const ImageCase& image = GetParam();
  ASSERT_FALSE(image_.imports.empty()) << path_ << " imports nothing: not what objdump shows";
  for (const auto& imported : image_.imports) {
    const std::string& dll = imported.first;
    if (image.openapi != OpenApiUse::kNone && dll == kOpenApiDll) continue;
    EXPECT_TRUE(wintest::IsWindowsSystemDll(dll)) << path_ << " imports " << dll;
  }
}

TEST_P(WindowsImageTest, TakesTheHostFunctionsFromOpenApiByTheirNames) {
  const ImageCase& image = GetParam();
  const auto openapi = image_.imports.find(kOpenApiDll);
  if (image.openapi == OpenApiUse::kNone) {
    EXPECT_TRUE(openapi == image_.imports.end()) << path_ << " imports " << kOpenApiDll;
    return;
  }
  ASSERT_TRUE(openapi != image_.imports.end()) << path_ << " does not import " << kOpenApiDll;
  const std::set<std::string> names(openapi->second.begin(), openapi->second.end());
  for (const std::string& name : names) {
    EXPECT_FALSE(wintest::IsDecoratedName(name))
        << path_ << " imports the decorated " << name << " from " << kOpenApiDll;
  }
  if (image.openapi == OpenApiUse::kAllFunctions) {
    EXPECT_EQ(OpenApiFunctions(), names) << path_;
  }
}

// The simulator's own reading of an image, which refuses a wrong plug-in
// before a rehearsal, finds what objdump finds; only the plug-in passes.
TEST_P(WindowsImageTest, TheSimulatorReadsTheSameExports) {
  std::ifstream file(path_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  sim::LibraryImage read;
  std::string error;
  ASSERT_TRUE(sim::ReadLibraryImage(bytes, &read, &error)) << path_ << ": " << error;
  EXPECT_EQ(sim::ImageFormat::kPe, read.format);
  EXPECT_EQ(32, read.bits);
  EXPECT_EQ(image_.exports, read.exports) << path_;
  const bool plugin = GetParam().openapi == OpenApiUse::kAllFunctions;
  EXPECT_EQ(plugin, sim::CheckPluginLibrary(path_, sim::RunTarget::kWindows, &error)) << error;
  EXPECT_FALSE(sim::CheckPluginLibrary(path_, sim::RunTarget::kLinux, &error));
}

INSTANTIATE_TEST_SUITE_P(
    WindowsBuild, WindowsImageTest, ::testing::ValuesIn(Images()),
    [](const ::testing::TestParamInfo<ImageCase>& info) {
      std::string name = info.param.file;
      name = name.substr(name.rfind('/') + 1);
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// The reader of objdump's tables, on the text objdump prints.
TEST(ObjdumpTables, ReadsTheExportNamesAndTheImportsPerDll) {
  const char text[] =
      "There is an export table in .edata at 0x6ce8c000\n"
      "\n"
      "Export Address Table -- Ordinal Base 1\n"
      "\t[   0] +base[   1] 3420 Export RVA\n"
      "\n"
      "[Ordinal/Name Pointer] Table\n"
      "\t[   0] OnLoad\n"
      "\t[   1] Run\n"
      "\n"
      "The Import Tables (interpreted .idata section contents)\n"
      " vma:            Hint    Time      Forward  DLL       First\n"
      " 00189000\t00189064 00000000 00000000 00189b68 00189260\n"
      "\n"
      "\tDLL Name: KERNEL32.dll\n"
      "\tvma:  Hint/Ord Member-Name Bound-To\n"
      "\t1895f0\t  283  GetTickCount\n"
      "\n"
      "\tDLL Name: openapi.dll\n"
      "\tvma:  Hint/Ord Member-Name Bound-To\n"
      "\t189b26\t    1  PvFree\n"
      "\n";
  const wintest::PeImage image = wintest::ParseObjdumpTables(text);
  EXPECT_EQ((std::set<std::string>{"OnLoad", "Run"}), image.exports);
  ASSERT_EQ(2u, image.imports.size());
  EXPECT_EQ(std::vector<std::string>{"GetTickCount"}, image.imports.at("KERNEL32.dll"));
  EXPECT_EQ(std::vector<std::string>{"PvFree"}, image.imports.at("openapi.dll"));
}

TEST(ObjdumpTables, TellsDecoratedNamesAndSystemDlls) {
  const struct {
    const char* name;
    bool decorated;
  } names[] = {{"OnLoad", false}, {"_OnLoad@4", true}, {"PvFree@4", true}, {"_tpinit", true},
               {"", true}};
  for (const auto& c : names) EXPECT_EQ(c.decorated, wintest::IsDecoratedName(c.name)) << c.name;
  const struct {
    const char* dll;
    bool system;
  } dlls[] = {{"KERNEL32.dll", true},        {"kernel32.DLL", true},
              {"msvcrt.dll", true},          {"libstdc++-6.dll", false},
              {"libgcc_s_dw2-1.dll", false}, {"libwinpthread-1.dll", false},
              {"qrydll.dll", false},         {"wtuxws32.dll", false}};
  for (const auto& c : dlls) EXPECT_EQ(c.system, wintest::IsWindowsSystemDll(c.dll)) << c.dll;
}

}  // namespace
