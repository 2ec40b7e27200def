#include "DeskRun.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "InstallationConfig.h"
#include "InstrumentList.h"
#include "MarketDataServer.h"
#include "RunDatabase.h"
#include "WinePrefix.h"
#include "WindowsDesk.h"
#include "os/RunFiles.h"
#include "platform/file_system.h"
#include "qrydll/DatabaseClock.h"
#include "tradingdb/TradingSchema.h"

namespace wintest {

const char kOrasqlSourceFile[] = "orasql11.dll";
const char kOrasqlCopyFile[] = "orasql10.dll";

namespace {

const char kHostConfigFile[] = "host.ini";
const char kDatabaseFile[] = "trading.db";
// The pricing service's settings, in the working directory: the trading
// database beside them.
const char kPricingFile[] = "pricing.ini";
const char kPricingText[] = "[pricing]\ndatabase = trading.db\n";
const char kInstrumentFile[] = "instruments.txt";
const char kMdServerConsoleFile[] = "mdserver-console.log";
const char kOracleHomeName[] = "ORACLE_HOME";
// The run's session starts at this time of day by the database clock, so
// that no run crosses midnight, whose wrap the cancel statements' times of
// day do not follow.
constexpr int kSessionStartSecondOfDay = 10 * 3600;

// Sets an environment variable of this process for the object's lifetime
// (the seeding reads the database clock here).
class ScopedVariable {
 public:
  ScopedVariable(const std::string& name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name.c_str());
    had_value_ = old != nullptr;
    if (had_value_) old_value_ = old;
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (had_value_) {
      ::setenv(name_.c_str(), old_value_.c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::string old_value_;
  bool had_value_ = false;
};

// Seconds that move this machine's local time of day to the session start.
long long ShiftToSessionStart() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int second_of_day = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return kSessionStartSecondOfDay - second_of_day;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteExecutable(const std::string& path, const std::string& text, std::string* error) {
  if (!sim::WritePrivateFile(path, text, error)) return false;
  if (::chmod(path.c_str(), 0700) != 0) {
    *error = "cannot make " + path + " executable";
    return false;
  }
  return true;
}

// The Oracle client as the plug-in finds it: a library under another
// version's name to copy, and sqlplus for both systems.
bool WriteOracleStandIns(const std::string& bin, std::string* error) {
  const std::string version = SqlplusVersionLine();
  return sim::MakeFolders(bin, false, error) &&
         sim::WritePrivateFile(bin + "/" + kOrasqlSourceFile,
                               "stand-in of the Oracle client library\n", error) &&
         WriteExecutable(bin + "/sqlplus", "#!/bin/sh\necho '" + version + "'\n", error) &&
         sim::WritePrivateFile(bin + "/sqlplus.cmd", "@echo " + version + "\r\n", error);
}

bool PrepareDay(const DeskScenario& scenario, const DeskFiles& files, std::string* instruments,
                std::string* error) {
  std::string note;
  sim::SessionOpening opening;
  opening.scheme_ids = scenario.scheme_ids;
  // Both quote requests stand from the first cycle on (a request counts
  // until 20 s after its time, a later one at once): the answers are then
  // the same in every run, however long the host takes to start.
  opening.first_request_s = 5;
  opening.request_spacing_s = 1;
  std::string list;
  int options = 0;
  if (!sim::SeedRunDatabase(files.database, scenario.secrets, &note, error) ||
      !sim::OpenTradingSession(files.database, opening, &note, error) ||
      !sim::BuildInstrumentList(files.database, &list, &options, error)) {
    return false;
  }
  *instruments = files.root + "/" + kInstrumentFile;
  return sim::WritePrivateFile(*instruments, list, error);
}

// The host program of `target` on the desk's configuration, with its
// libraries, its Oracle client and the database clock of the day.
sim::RunRequest HostRequest(DeskTarget target, const LinuxParts& linux_parts,
                            const sim::WinePrefix* prefix,
                       const DeskFiles& files, int timeout_ms, const std::string& clock_shift) {
  sim::RunRequest host;
  host.working_directory = files.root;
  host.timeout_ms = timeout_ms;
  // The configuration by its full path, as a desk's service starts the host.
  const std::string config = files.root + "/" + kHostConfigFile;
  const std::string oracle_home = files.root + "/oracle";
  const std::string program = files.root + "/program";
  if (target == DeskTarget::kLinux) {
    host.argv = {linux_parts.host, "--plugin", linux_parts.plugin, "--terminal-encoding", "UTF-8",
                 config};
    const char* path = std::getenv("PATH");
    host.environment = {
        {"LD_LIBRARY_PATH", linux_parts.qrydll_dir + ":" + linux_parts.wtuxws32_dir},
        {kOracleHomeName, oracle_home},
        {"PATH", files.oracle_bin + (path != nullptr ? std::string(":") + path : "")}};
  } else {
    host.argv = prefix->WineCommand({program + "/vexa-host.exe", "--plugin",
                                     sim::WindowsPathOf(program + "/" + sim::kWindowsPluginFolder + "/" +
                                                       sim::kWindowsPluginFile),
                                     "--terminal-encoding", "UTF-8", sim::WindowsPathOf(config)});
    host.environment = prefix->Environment();
    // Wine puts these folders before the system's on the Windows PATH.
    host.environment.push_back({"WINEPATH", sim::WindowsPathOf(files.oracle_bin)});
  }
  host.environment.push_back({qrydll::kShiftVariable, clock_shift});
  return host;
}

}  // namespace

std::string SqlplusVersionLine() {
  return std::string("SQL*Plus: Release ") + tradingdb::kServerVersion + " - Production";
}

bool RunDesk(const DeskScenario& scenario, DeskTarget target, const LinuxParts& linux_parts,
             const sim::WindowsParts& windows_parts, const std::string& root, DeskOutcome* outcome,
             std::string* error) {
  DeskFiles& files = outcome->files;
  files.root = root;
  files.desk = root + "/desk";
  files.database = files.desk + "/" + kDatabaseFile;
  files.log_folder = files.desk + "/log";
  files.event_log = files.log_folder + "/host-events.log";
  files.installation = files.desk + "/" + sim::kInstallationFileName;
  files.oracle_bin = root + "/oracle/BIN";
  if (sim::IsFolder(root)) {
    *error = root + " exists already";
    return false;
  }
  if (!sim::MakeFolders(files.desk, true, error) || !WriteOracleStandIns(files.oracle_bin, error)) {
    return false;
  }

  std::unique_ptr<sim::WinePrefix> prefix;
  if (target == DeskTarget::kWindows) {
    prefix.reset(new sim::WinePrefix);
    if (!sim::InstallWindowsProgram(windows_parts, root + "/" + sim::kWindowsProgramFolder, error) ||
        !prefix->Create(windows_parts.wine, windows_parts.wineserver, root + "/wine", error) ||
        !prefix->SetMachineEnvironmentValue(kOracleHomeName, sim::WindowsPathOf(root + "/oracle"),
                                            error)) {
      return false;
    }
  }

  // The day is seeded and run on one database clock.
  const std::string shift = std::to_string(ShiftToSessionStart());
  ScopedVariable clock(qrydll::kShiftVariable, shift);
  std::string instruments;
  if (!PrepareDay(scenario, files, &instruments, error)) return false;
  sim::MarketDataServer server;
  if (!server.Start(linux_parts.mdserver, instruments, scenario.market_seed,
                    scenario.secrets.tuxedo_password, root + "/" + kMdServerConsoleFile, error)) {
    return false;
  }
  sim::InstallationSettings installation;
  installation.dbname = kDatabaseFile;  // relative to the working directory
  installation.username = scenario.secrets.limited_user;
  installation.password = scenario.secrets.limited_password;
  installation.encryptkey = scenario.secrets.cipher_key;
  installation.loglevel = sim::kLogLevelDebug;
  installation.tuxedo_address = server.address();
  installation.tuxedo_password = scenario.secrets.tuxedo_password;
  if (!sim::WriteInstallationConfig(files.installation, installation, error) ||
      !sim::WritePrivateFile(files.desk + "/" + kPricingFile, kPricingText, error) ||
      !sim::WritePrivateFile(root + "/" + kHostConfigFile, scenario.host_config, error)) {
    return false;
  }

  const sim::RunRequest host =
      HostRequest(target, linux_parts, prefix.get(), files, scenario.host_timeout_ms, shift);
  outcome->host = sim::RunBounded(host);
  server.Stop();
  outcome->mdserver_console = ReadWholeFile(root + "/" + kMdServerConsoleFile);
  if (prefix) prefix->Shutdown();
  return true;
}

}  // namespace wintest
