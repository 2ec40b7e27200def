/*
 * Prepares what a host run needs and builds the command that starts it, natively on Linux or
 * through Wine for the Windows target. Prepare lays out the Oracle home and, for Windows, the
 * program folder and a Wine prefix; Child then turns a HostCommand into arguments and an
 * environment. Prepare must come before Child, which uses the Oracle home and the prefix it sets.
 * Finish shuts the prefix down.
 */
#include "HostLaunch.h"

#include "OracleHome.h"
#include "os/RunFiles.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "text/TextEncoding.h"

namespace sim {

const char kWinePrefixFolder[] = "wine";

namespace {

const char kLibraryPathVariable[] = "LD_LIBRARY_PATH";
const char kOracleHomeVariable[] = "ORACLE_HOME";
const char kPathVariable[] = "PATH";
const char kWinePathVariable[] = "WINEPATH";
// The Windows C runtime reads a TZ of its own form; Linux's would give
// it another time zone than the machine's, which Wine passes on.
const char kTimeZoneVariable[] = "TZ";
const char kUtf8[] = "UTF-8";
const char kGbk[] = "GBK";

bool IsChineseEncoding(const std::string& name) {
  std::string upper;
  // Upper-cased by hand for ASCII letters, so the result does not depend on the locale.
  for (char c : name) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper == "GBK" || upper == "GB2312" || upper == "GB18030" || upper == "CP936" ||
         upper == "EUC-CN";
}

}  // namespace

std::string HostConsoleEncoding(RunTarget target, const std::string& terminal) {
  if (target == RunTarget::kLinux) return terminal;
  // Under Wine the choice narrows to two: GBK for any of the Chinese names above, UTF-8 for
  // everything else.
  return IsChineseEncoding(terminal) ? kGbk : kUtf8;
}

HostLaunch::HostLaunch(const RunParts& parts, const ToolPaths& tools, const std::string& folder)
    : parts_(parts), tools_(tools), folder_(folder), plugin_(parts.plugin) {
  // The Windows host loads the plug-in from the run's own program folder, not from the path in the
  // parts.
  if (parts_.target == RunTarget::kWindows) {
    plugin_ = platform::JoinPath(
        platform::JoinPath(platform::JoinPath(folder_, kWindowsProgramFolder),
                           kWindowsPluginFolder),
        kWindowsPluginFile);
  }
}

// Covers callers that leave early: a prefix whose setup failed halfway is shut down as well.
HostLaunch::~HostLaunch() { Finish(); }

bool HostLaunch::Prepare(const std::string& oracle_home, std::string* error) {
  oracle_home_ = oracle_home;
  if (!LayOutOracleHome(oracle_home_, error)) return false;
  if (parts_.target == RunTarget::kLinux) return true;
  prefix_.reset(new WinePrefix);
  // The chain stops at the first failure, with its reason in error. The environment value comes
  // last because it is stored in the prefix that Create makes.
  return InstallWindowsProgram(parts_.windows, platform::JoinPath(folder_, kWindowsProgramFolder),
                               error) &&
         prefix_->Create(parts_.windows.wine, parts_.windows.wineserver,
                         platform::JoinPath(folder_, kWinePrefixFolder), error) &&
         prefix_->SetMachineEnvironmentValue(kOracleHomeVariable, HostPath(oracle_home_), error);
}

std::string HostLaunch::HostPath(const std::string& path) const {
  return parts_.target == RunTarget::kWindows ? WindowsPathOf(path) : path;
}

ChildSpec HostLaunch::Child(const HostCommand& command) const {
  ChildSpec child;
  std::vector<std::string> options = {
      "--workdir",     HostPath(command.workdir),
      "--plugin",      HostPath(plugin_),
      "--cycles",      std::to_string(command.cycles),
      "--period-ms",   std::to_string(command.period_ms),
      "--event-log",   command.event_log,
      "--terminal-encoding",
      HostConsoleEncoding(parts_.target, host::TerminalEncoding()),
      HostPath(command.host_config)};
  // Goes to the front because the host's configuration file has to stay the last argument.
  if (command.force) options.insert(options.begin(), "--force");
  if (!command.cycle_record.empty()) {
    // Inserted before the last element for the same reason, so the configuration file still ends
    // the list.
    options.insert(options.end() - 1, {"--cycle-record", HostPath(command.cycle_record)});
  }
  if (parts_.target == RunTarget::kWindows && prefix_) {
    std::vector<std::string> arguments = {platform::JoinPath(
        platform::JoinPath(folder_, kWindowsProgramFolder), kWindowsHostFile)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    child.argv = prefix_->WineCommand(arguments);
    child.environment = prefix_->Environment();
    // The plug-in asks sqlplus for the client's version through cmd.exe;
    // Wine puts WINEPATH's folders before the system's.
    child.environment.push_back({kWinePathVariable, HostPath(OracleBinFolder(oracle_home_))});
    child.removed_environment = {kTimeZoneVariable};
  } else {
    child.argv = {tools_.host};
    child.argv.insert(child.argv.end(), options.begin(), options.end());
    std::string library_path = tools_.qrydll_dir + ":" + tools_.wtuxws32_dir;
    std::string inherited;
    // An empty value is not appended: the loader takes an empty entry after a colon as the current
    // folder.
    if (platform::ReadEnvironmentVariable(kLibraryPathVariable, &inherited) && !inherited.empty()) {
      library_path += ":" + inherited;
    }
    // The plug-in looks for an Oracle client under ORACLE_HOME and may copy
    // files there: a run keeps to a folder of its own.  It asks the sqlplus
    // on the PATH for the client's version, as on the desk.
    std::string path = OracleBinFolder(oracle_home_);
    // The run's Oracle folder stands first, so its sqlplus is found before one on the inherited
    // path. An empty entry would again mean the current folder.
    if (platform::ReadEnvironmentVariable(kPathVariable, &inherited) && !inherited.empty()) {
      path += ":" + inherited;
    }
    child.environment = {{kLibraryPathVariable, library_path},
                        {kOracleHomeVariable, oracle_home_},
                        {kPathVariable, path}};
  }
  // Stays a Linux path for both targets, unlike the --workdir option, because the child is started
  // from the Linux side.
  child.working_directory = command.workdir;
  child.output_file = command.console_file;
  return child;
}

void HostLaunch::Finish() {
  // No prefix exists for a Linux run or before Prepare, and then there is nothing to do. The
  // pointer is kept, so the destructor calls Shutdown again after an explicit Finish.
  if (prefix_) prefix_->Shutdown();
}

}  // namespace sim
