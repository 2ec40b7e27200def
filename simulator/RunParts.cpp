/*
 * Settles which plug-in, target, host configuration and database a run uses, and refuses the run
 * at the first one that is absent or unusable. The steps depend on each other: the user's
 * configuration may name the plug-in, the plug-in's name may decide the target, and the target
 * decides which build files must exist. Results gather in a local RunParts that is moved to the
 * caller only at the end, so a failed call leaves *parts untouched.
 */
#include "RunParts.h"

#include <utility>

#include "os/RunFiles.h"
#include "platform/file_system.h"

namespace sim {
namespace {

const char kHostProgramName[] = "vexa-host";
const char kMdServerProgramName[] = "vexa-mdserver";
const char kBuildHint[] = "it has not been built (cmake --build build)";

bool IsFile(const std::string& path) { return platform::FileExists(path) && !IsFolder(path); }

// Setting bit 0x20 folds ASCII capitals to lower case ('D' 0x44 becomes 'd' 0x64) and leaves '.'
// (0x2E) as it is, so "PLUGIN.DLL" matches. The length test comes first because the index
// subtraction would wrap on a shorter path.
bool NamesDll(const std::string& path) {
  const std::string suffix = ".dll";
  if (path.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = path[path.size() - suffix.size() + i];
    if (static_cast<char>(c | 0x20) != suffix[i]) return false;
  }
  return true;
}

RunTarget TargetOf(const SimOptions& options, const std::string& plugin) {
  if (options.target == kTargetWindows) return RunTarget::kWindows;
  if (options.target == kTargetLinux) return RunTarget::kLinux;
  return NamesDll(plugin) ? RunTarget::kWindows : RunTarget::kLinux;
}

}  // namespace

bool FindRunParts(const SimOptions& options, const ToolPaths& tools, RunParts* parts,
                  std::string* error) {
  RunParts found;
  // Kept apart from found.plugin because later steps must still know whether --plugin was given.
  const std::string plugin_given = options.plugin.empty() ? std::string() : AbsolutePath(options.plugin);
  found.plugin = plugin_given.empty() ? tools.plugin : plugin_given;
  if (!options.host_config.empty()) {
    host::ConfigError config_error;
    if (!host::LoadHostConfig(options.host_config, &found.user_config, &config_error)) {
      *error = "cannot use the host configuration: " + config_error.ToString();
      return false;
    }
    if (found.user_config.schemes.empty()) {
      *error = options.host_config + " starts no scheme (no [scheme] section)";
      return false;
    }
    found.has_user_config = true;
    if (plugin_given.empty() && !found.user_config.plugin_path.empty()) {
      found.plugin = found.user_config.plugin_path;
    }
  }
  // Must follow the configuration's choice of plug-in, since without --target the name decides.
  found.target = TargetOf(options, found.plugin);
  const bool windows = found.target == RunTarget::kWindows;
  found.windows = WindowsPartsOfBuild(tools.win32_build_dir);
  // Judged by comparison, so a configuration that names exactly tools.plugin counts as the
  // default.
  const bool from_config = plugin_given.empty() && found.plugin != tools.plugin;
  // Until here the default was tools.plugin; a Windows run that nobody named a plug-in for takes
  // the cross build's instead.
  if (windows && plugin_given.empty() && !from_config) found.plugin = found.windows.plugin;
  if (!IsFile(found.plugin)) {
    *error = "the plug-in library " + found.plugin + " is missing: it has not been built " +
             (windows ? std::string("(run scripts/run-main.sh --windows, or "
                                    "scripts/build-windows.sh)")
                      : std::string("(run scripts/run-main.sh, or cmake --build build --target "
                                    "vexaautomarketserver)"));
    if (from_config) {
      *error += "; it is named by " + options.host_config + " (give --plugin FILE to use another)";
    }
    return false;
  }
  if (!CheckPluginLibrary(found.plugin, found.target, error)) return false;
  // Keeps the two plug-in paths equal, so the check of the Windows parts below sees the plug-in
  // chosen here.
  found.windows.plugin = found.plugin;
  // The market-data server is the native one for both targets.
  const std::pair<const char*, std::string> programs[] = {{kHostProgramName, tools.host},
                                                          {kMdServerProgramName, tools.mdserver}};
  for (const auto& program : programs) {
    // Compares pointers, not text; this works because the table holds the very same constant.
    if (windows && program.first == kHostProgramName) continue;
    if (!IsFile(program.second)) {
      *error = std::string("the program ") + program.first + " (" + program.second +
               ") is missing: " + kBuildHint;
      return false;
    }
  }
  if (windows) {
    // The sense is reversed from the other checks: true means that a part is missing.
    if (MissingWindowsPart(found.windows, error)) return false;
  } else {
    const std::pair<std::string, const char*> libraries[] = {{tools.qrydll_dir, kQryDllFile},
                                                             {tools.wtuxws32_dir, kWtuxws32File}};
    for (const auto& library : libraries) {
      const std::string path = platform::JoinPath(library.first, library.second);
      if (!IsFile(path)) {
        *error = "the library " + path + " is missing: " + kBuildHint;
        return false;
      }
    }
  }
  if (!options.database.empty()) {
    found.own_database = AbsolutePath(options.database);
    if (!IsFile(found.own_database)) {
      *error = "no database " + found.own_database;
      return false;
    }
  }
  *parts = std::move(found);
  return true;
}

}  // namespace sim
