// The Windows target as a desk installs it, for a run under Wine: the host
// program with the DLLs it and the plug-in load beside it, the strategy
// plug-in in a folder of its own:
//
//   program/vexa-host.exe, openapi.dll, qrydll.dll, wtuxws32.dll
//   program/plugins/vexaautomarketserver.dll
//
// and where the cross build (scripts/build-windows.sh) leaves those files.
#ifndef SIMULATOR_WINDOWSDESK_H_
#define SIMULATOR_WINDOWSDESK_H_

#include <string>

namespace sim {

// The files of the Windows build, and Wine.
struct WindowsParts {
  std::string host_exe;  // vexa-host.exe
  std::string openapi;   // openapi.dll
  std::string qrydll;    // qrydll.dll
  std::string wtuxws32;  // wtuxws32.dll
  std::string plugin;    // vexaautomarketserver.dll
  std::string wine;
  std::string wineserver;
};

// The program folder's name in a run folder, and the plug-in's name and
// folder inside it.
extern const char kWindowsProgramFolder[];
extern const char kWindowsPluginFolder[];
extern const char kWindowsPluginFile[];
extern const char kWindowsHostFile[];

// The files of the cross build in `win32_build_dir`, with wine and
// wineserver from PATH ("" when missing).
WindowsParts WindowsPartsOfBuild(const std::string& win32_build_dir);

// Names the first part of `parts` that is missing, with how to get it.
// Returns false when every file is there.
bool MissingWindowsPart(const WindowsParts& parts, std::string* missing);

// Copies the host program, its DLLs and the plug-in into `folder` (created)
// as laid out above.  Returns false with the reason.
bool InstallWindowsProgram(const WindowsParts& parts, const std::string& folder,
                           std::string* error);

}  // namespace sim

#endif  // SIMULATOR_WINDOWSDESK_H_
