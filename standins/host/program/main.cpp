// vexa-host: the stand-in of the host strategy server.  Loads a strategy
// plug-in, starts the schemes of its configuration and runs them; see
// HostOptions.h for the command line and examples/ for configurations.
#include <cstdio>
#include <string>
#include <vector>

#include "check/CheckReport.h"
#include "check/ConfigCheck.h"
#include "config/HostConfig.h"
#include "platform/file_system.h"
#include "platform/file_write.h"
#include "program/BuiltInServices.h"
#include "program/HostExitCodes.h"
#include "program/HostOptions.h"
#include "program/HostSession.h"
#include "program/HostSystem.h"
#include "shared/CommandLine.h"
#include "text/TextEncoding.h"

namespace {

constexpr const char kProgramName[] = "vexa-host";
// The folder of the plug-in's log files, under the working directory.
constexpr const char kLogFolder[] = "log";
// The plug-in's installation settings, in the working directory.
constexpr const char kInstallationFile[] = "if-config.xml";

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
  return status;
}

// `path` made absolute against the current directory.
std::string Absolute(const std::string& path) {
  if (path.empty() || host::IsAbsoluteFilePath(path)) return path;
  return platform::JoinPath(platform::GetCurrentDirectoryPath(), path);
}

void WriteToTerminal(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void WriteTo(std::FILE* stream, const std::string& utf8, const std::string& encoding) {
  const std::string text = host::ConvertTextForDisplay(utf8, host::kUtf8Encoding, encoding);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  host::HostOptions options;
  std::string error;
  if (!host::ParseHostOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "%s: %s\n%s", kProgramName, error.c_str(), host::HostUsage());
    return host::kExitUsage;
  }
  if (options.help) {
    std::fputs(host::HostUsage(), stdout);
    return host::kExitOk;
  }
  if (options.version) {
    std::fputs(cli::VersionText(kProgramName).c_str(), stdout);
    return host::kExitOk;
  }
  std::string encoding = options.terminal_encoding.empty() ? host::TerminalEncoding()
                                                           : options.terminal_encoding;
  host::HostConfig config;
  host::ConfigError config_error;
  if (!host::LoadHostConfig(options.config_path, &config, &config_error)) {
    return Fail(host::kExitConfig, config_error.ToString());
  }
  host::ApplyHostOptions(options, &config);
  const std::vector<host::check::Finding> findings = host::check::CheckHostConfig(config);
  if (options.check_only) {
    WriteTo(stdout, host::check::FormatCheckReport(config.file, findings), encoding);
    return findings.empty() ? host::check::kCheckClean : host::check::kCheckFaults;
  }
  if (!findings.empty()) {
    WriteTo(stderr, host::check::FormatCheckReport(config.file, findings), encoding);
    if (!options.force) {
      return Fail(host::kExitConfig,
                  "not started: mend the faults above, or give --force to start "
                  "all the same");
    }
  }
  if (config.plugin_path.empty()) {
    return Fail(host::kExitConfig, config.file +
                                       ": no plug-in library: set 'plugin' in [host] "
                                       "or give --plugin");
  }
  // Paths are fixed before the working directory changes.
  config.plugin_path = Absolute(config.plugin_path);
  config.workdir = Absolute(config.workdir);
  if (!config.database.empty()) config.database = Absolute(config.database);
  if (!options.cycle_record.empty()) options.cycle_record = Absolute(options.cycle_record);
  if (!platform::SetCurrentDirectoryPath(config.workdir)) {
    return Fail(host::kExitConfig,
                "cannot enter the working directory '" + config.workdir + "'");
  }
  // The logs are the desk's own: the folder is private to its owner.
  if (!platform::MakePrivateFolder(kLogFolder)) {
    return Fail(host::kExitConfig, "cannot create the folder '" +
                                       platform::JoinPath(config.workdir, kLogFolder) + "'");
  }
  host::HostSession session(config, encoding, WriteToTerminal);
  if (!session.event_log()->OpenFile(config.event_log, &error)) {
    return Fail(host::kExitConfig, error);
  }
  if (!platform::FileExists(kInstallationFile)) {
    session.event_log()->WriteHostNote(
        '2', "host",
        std::string("no ") + kInstallationFile + " in the working directory " +
            config.workdir + ": the plug-in will find no installation settings");
  }
  host::RegisterBuiltInServices(config, session.tasks(), session.services());
  host::InstallStopHandlers();
  session.SetStopCheck(host::StopRequested);
  host::CycleRecord cycle_record;
  if (!options.cycle_record.empty()) {
    if (!cycle_record.Open(options.cycle_record, &error)) return Fail(host::kExitConfig, error);
    session.SetCycleRecord(&cycle_record);
  }
  int status = session.Run(&error);
  if (status == host::kExitPlugin) return Fail(status, error);
  const int lost = session.event_log()->lost_entries();
  if (lost > 0) {
    Fail(status, std::to_string(lost) + " " + host::kEventLogEntriesLostText + " '" +
                     session.event_log()->file_path() + "'");
    if (status == host::kExitOk) status = host::kExitEventLogLost;
  }
  return status;
}
