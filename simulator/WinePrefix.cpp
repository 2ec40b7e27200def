#include "WinePrefix.h"

#include <filesystem>
#include <system_error>

#include "os/RunFiles.h"

namespace sim {
namespace {

// A first start of a prefix writes its registry and system folder.
constexpr int kBootTimeoutMs = 180000;
constexpr int kRegistryTimeoutMs = 60000;
constexpr int kShutdownTimeoutMs = 30000;

const char kMachineEnvironmentKey[] =
    "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// Mono and Gecko are never offered, and no menu entries are made.
const char kDllOverrides[] = "mscoree,mshtml=;winemenubuilder.exe=d";
// What wineboot leaves in every prefix it made (the registry files follow
// once the wineserver writes them out).
const char kSystemFolder[] = "/prefix/drive_c/windows/system32";

}  // namespace

std::string WindowsPathOf(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

WinePrefix::~WinePrefix() { Shutdown(); }

bool WinePrefix::Create(const std::string& wine, const std::string& wineserver,
                        const std::string& folder, std::string* error) {
  wine_ = wine;
  wineserver_ = wineserver;
  folder_ = folder;
  // The folder is removed again at the end: it must be the prefix's alone.
  if (IsFolder(folder_) && !IsEmptyFolder(folder_)) {
    *error = folder_ + " is not empty";
    return false;
  }
  if (!MakeFolders(folder_ + "/home", true, error)) return false;
  created_ = true;
  const RunResult boot = RunWine({"wineboot", "-i"}, kBootTimeoutMs);
  if (!boot.ok() || !IsFolder(folder_ + kSystemFolder)) {
    *error = "wineboot -i could not make the prefix " + folder_ + "/prefix: " + boot.Describe();
    return false;
  }
  return true;
}

bool WinePrefix::SetMachineEnvironmentValue(const std::string& name, const std::string& value,
                                            std::string* error) {
  const RunResult added = RunWine(
      {"reg", "add", kMachineEnvironmentKey, "/v", name, "/t", "REG_EXPAND_SZ", "/d", value, "/f"},
      kRegistryTimeoutMs);
  if (!added.ok()) {
    *error = "reg add " + name + ": " + added.Describe();
    return false;
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> WinePrefix::Environment() const {
  return {{"WINEPREFIX", folder_ + "/prefix"},
          {"WINEARCH", "win32"},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", kDllOverrides},
          {"HOME", folder_ + "/home"},
          {"DISPLAY", ""}};
}

std::vector<std::string> WinePrefix::WineCommand(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {wine_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

RunResult WinePrefix::RunWine(const std::vector<std::string>& arguments, int timeout_ms) const {
  RunRequest request;
  request.argv = WineCommand(arguments);
  request.environment = Environment();
  request.timeout_ms = timeout_ms;
  return RunBounded(request);
}

void WinePrefix::Shutdown() {
  if (!created_) return;
  created_ = false;
  // -k ends the server and its processes, -w waits until it is gone.
  for (const char* option : {"-k", "-w"}) {
    RunRequest request;
    request.argv = {wineserver_, option};
    request.environment = Environment();
    request.timeout_ms = kShutdownTimeoutMs;
    RunBounded(request);
  }
  // A prefix holds hundreds of megabytes of Wine's own files and nothing of
  // the run's.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace sim
