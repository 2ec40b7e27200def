/*
 * Locates the files of a Windows build, tells which one is missing and copies them into a program
 * folder. WindowsPartsOfBuild only composes paths and searches PATH, so its result proves nothing
 * about the build's files until MissingWindowsPart has looked at them. InstallWindowsProgram makes
 * no such check itself and reports a file it cannot copy. Wine's two programs are checked but not
 * copied.
 */
#include "WindowsDesk.h"

#include <utility>

#include "os/RunFiles.h"
#include "platform/file_system.h"

namespace sim {

// The extern declarations in the header give these constants external linkage; without them, const
// would keep them private to this file.
const char kWindowsProgramFolder[] = "program";
const char kWindowsPluginFolder[] = "plugins";
const char kWindowsPluginFile[] = "vexaautomarketserver.dll";
const char kWindowsHostFile[] = "vexa-host.exe";

namespace {

const char kOpenApiFile[] = "openapi.dll";
// ToolPaths.h declares sim::kQryDllFile and sim::kWtuxws32File too; including it here would make
// both names ambiguous.
const char kQryDllFile[] = "qrydll.dll";
const char kWtuxws32File[] = "wtuxws32.dll";
const char kCrossBuildHint[] = "build the Windows target with scripts/build-windows.sh";
const char kWineHint[] = "install Wine with scripts/install-windows-deps.sh";

// A folder with the expected name does not count as the file.
bool IsFile(const std::string& path) { return platform::FileExists(path) && !IsFolder(path); }

}  // namespace

WindowsParts WindowsPartsOfBuild(const std::string& win32_build_dir) {
  auto in_build = [&win32_build_dir](const std::string& folder, const char* file) {
    return platform::JoinPath(platform::JoinPath(win32_build_dir, folder), file);
  };
  WindowsParts parts;
  parts.host_exe = in_build("standins/host", kWindowsHostFile);
  parts.openapi = in_build("standins/host", kOpenApiFile);
  parts.qrydll = in_build("standins/qrydll", kQryDllFile);
  parts.wtuxws32 = in_build("standins/wtuxws32", kWtuxws32File);
  parts.plugin = in_build("strategyplugins/marketmaker", kWindowsPluginFile);
  parts.wine = FindOnPath("wine");
  parts.wineserver = FindOnPath("wineserver");
  return parts;
}

bool MissingWindowsPart(const WindowsParts& parts, std::string* missing) {
  const std::pair<const char*, const std::string*> programs[] = {{"wine", &parts.wine},
                                                                 {"wineserver", &parts.wineserver}};
  // Wine comes before the build's files, and the search ends at the first gap, so further parts
  // may be missing too.
  for (const auto& program : programs) {
    if (program.second->empty()) {
      *missing = std::string("no ") + program.first + " on PATH: " + kWineHint;
      return true;
    }
  }
  for (const std::string* file : {&parts.host_exe, &parts.openapi, &parts.qrydll, &parts.wtuxws32,
                                  &parts.plugin}) {
    if (!IsFile(*file)) {
      *missing = "the file " + *file + " is missing: " + kCrossBuildHint;
      return true;
    }
  }
  return false;
}

bool InstallWindowsProgram(const WindowsParts& parts, const std::string& folder,
                           std::string* error) {
  const std::string plugins = platform::JoinPath(folder, kWindowsPluginFolder);
  // Creating the inner plug-in folder creates the program folder above it as well, so the copies
  // below have both destinations.
  if (!MakeFolders(plugins, false, error)) return false;
  const std::pair<std::string, std::string> files[] = {
      {parts.host_exe, platform::JoinPath(folder, kWindowsHostFile)},
      {parts.openapi, platform::JoinPath(folder, kOpenApiFile)},
      {parts.qrydll, platform::JoinPath(folder, kQryDllFile)},
      {parts.wtuxws32, platform::JoinPath(folder, kWtuxws32File)},
      {parts.plugin, platform::JoinPath(plugins, kWindowsPluginFile)},
  };
  for (const auto& file : files) {
    // The first failure ends the installation; files copied before it stay in the folder.
    if (!platform::CopyFileTo(file.first, file.second)) {
      *error = "cannot copy " + file.first + " to " + file.second;
      return false;
    }
  }
  return true;
}

}  // namespace sim
