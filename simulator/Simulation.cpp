#include "Simulation.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "EventLogTally.h"
#include "FastClock.h"
#include "HostLaunch.h"
#include "HostRunConfig.h"
#include "InstallationConfig.h"
#include "InstrumentList.h"
#include "MarketDataServer.h"
#include "MarketSide.h"
#include "PaceSummary.h"
#include "RunDatabase.h"
#include "RunFolder.h"
#include "RunLength.h"
#include "RunLoop.h"
#include "RunOutcome.h"
#include "RunParts.h"
#include "RunSecrets.h"
#include "RiskLimitSchemes.h"
#include "RunSummary.h"
#include "SchemeCheck.h"
#include "SchemeInfo.h"
#include "SqliteFile.h"
#include "SummaryReport.h"
#include "TradingDay.h"
#include "WriteFailures.h"
#include "check/CheckReport.h"
#include "config/HostConfig.h"
#include "os/ChildProcess.h"
#include "os/RealTime.h"
#include "os/RunFiles.h"
#include "os/StopSignal.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "report/ReportCommand.h"

namespace sim {
namespace {

const char kEventLogName[] = "host-events.log";
const char kLogSuffix[] = ".log";
const char kSummaryFile[] = "summary.txt";
const char kCycleRecordFile[] = "host-cycles.txt";

// How long the host may take to stop after Ctrl-C or at the time limit
// (real time: on a fast clock it counts the speed times as long).
constexpr int kHostStopGraceMs = 15000;
// The quote requests of the day arrive this far apart, at most.
constexpr int kMinRequestSpacingS = 5;
constexpr int kMaxRequestSpacingS = 30;
// A host that refused to run: the reason is the last of what it printed,
// shown on the terminal with this many lines.
constexpr std::size_t kConsoleLinesShown = 8;

int64_t NowMs() { return platform::CurrentClock()->NowMicros() / 1000; }


std::string AsStored(const std::string& gbk) { return gbk; }

// The run's schemes from the shipped files, as the host will read them.
bool ShippedHostConfig(const HostRunSettings& settings, bool risk_limits, std::string* text,
                       host::HostConfig* config, std::string* error) {
  std::vector<std::string> schemes;
  for (const ShippedScheme& scheme : RunSchemes(risk_limits)) schemes.push_back(scheme.text);
  *text = HostRunConfigText(settings, schemes);
  host::ConfigError config_error;
  if (!host::ParseHostConfig(*text, platform::JoinPath(settings.workdir, kHostConfigFile), config,
                             &config_error)) {
    *error = "the shipped schemes do not make a valid host configuration: " +
             config_error.ToString();
    return false;
  }
  return true;
}

// The last `count` lines of the file `path`.
std::string LastLines(const std::string& path, std::size_t count) {
  std::ifstream file(path, std::ios::binary);
  std::deque<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    lines.push_back(line);
    if (lines.size() > count) lines.pop_front();
  }
  std::string text;
  for (const std::string& kept : lines) text += "  " + kept + "\n";
  return text;
}

// The paths are put together without a test that the files exist. Plug-in logs are the exception,
// as they are found by listing the log folder. The user's own configuration path is left for Run
// to fill in.
RunFilesReport FilesOfRun(const std::string& folder, const std::string& host_config) {
  RunFilesReport files;
  auto in_folder = [&folder](const std::string& name) { return platform::JoinPath(folder, name); };
  files.run_folder = folder;
  files.host_config = host_config;
  files.installation_file = in_folder(kInstallationFileName);
  files.database = in_folder(kDatabaseFile);
  files.event_log = in_folder(kEventLogFile);
  files.host_console = in_folder(kHostConsoleFile);
  files.mdserver_console = in_folder(kMdServerConsoleFile);
  const std::string log_folder = in_folder(kLogFolder);
  // sizeof counts the terminating zero, so ".log" gives 5 - 1 = 4. The size test below keeps
  // name.size() - suffix from wrapping around on shorter names, and leaves out a file called just
  // ".log".
  const std::size_t suffix = sizeof kLogSuffix - 1;
  for (const std::string& name : ListFolder(log_folder)) {
    if (name != kEventLogName && name.size() > suffix &&
        name.compare(name.size() - suffix, suffix, kLogSuffix) == 0) {
      files.plugin_logs.push_back(platform::JoinPath(log_folder, name));
    }
  }
  return files;
}

// The run folder and where its files are.
struct RunPaths {
  std::string folder;
  std::string In(const std::string& name) const { return platform::JoinPath(folder, name); }
  std::string database() const { return In(kDatabaseFile); }
  std::string event_log() const { return In(kEventLogFile); }
};

// The host's configuration of the run: the shipped schemes', or a copy of
// the user's pointed at the run's database.
struct RunHostConfig {
  std::string path;       // in the run folder
  std::string user_path;  // "" for the shipped schemes
  host::HostConfig config;
};

// The schemes' check, its faults on `err`; true when the run may go on
// (no faults, or --force).
bool SchemesMayRun(const SimOptions& options, const Simulation::Output& err) {
  const std::vector<host::check::Finding> findings =
      CheckRunSchemes(options.host_config, options.risk_limits);
  if (findings.empty()) return true;
  err(host::check::FormatCheckReport(CheckedSchemesName(options.host_config), findings));
  return options.force;
}

// Makes the run folder and the run's secrets.
bool MakeRunFolder(const SimOptions& options, const Simulation::Output& out, RunPaths* paths,
                   RunSecrets* secrets, std::string* error) {
  if (!CreateRunFolder(options.workdir, platform::GetCurrentDirectoryPath(),
                       platform::CurrentClock()->NowSeconds(), &paths->folder, error)) {
    return false;
  }
  out("vexa-simulator: run folder " + paths->folder + "\n");
  return MakeRunSecrets(secrets, error);
}

// Lays out the host's target (a Wine prefix takes a while to make, so it
// comes first) and the obligations file.
bool PrepareHostTarget(const RunParts& parts, const RunPaths& paths, HostLaunch* launch,
                       const Simulation::Output& out, std::string* error) {
  if (parts.target == RunTarget::kWindows) {
    out("vexa-simulator: Windows target: vexa-host.exe and " + parts.plugin +
        " under Wine, in a fresh prefix " + paths.In(kWinePrefixFolder) + "\n");
  }
  const int64_t prepare_ms = NowMs();
  if (!launch->Prepare(paths.In(kOracleHomeFolder), error)) return false;
  if (parts.target == RunTarget::kWindows) {
    out("vexa-simulator: the Windows desk is laid out in " + paths.In(kWindowsProgramFolder) +
        ", the prefix made in " + SecondsText(NowMs() - prepare_ms) + "\n");
  }
  return report::PlaceObligationsFile(paths.folder, error);
}

// Writes host.ini into the run folder and reads it back as the host will.
bool WriteRunHostConfig(const SimOptions& options, const RunParts& parts, const RunLength& length,
                        const RunPaths& paths, const HostLaunch& launch, RunHostConfig* host_config,
                        std::string* error) {
  host_config->path = paths.In(kHostConfigFile);
  if (parts.has_user_config) {
    host_config->user_path = AbsolutePath(options.host_config);
    return WriteRunCopyOfUserConfig(host_config->user_path, launch.HostPath(paths.database()),
                                    host_config->path, &host_config->config, error);
  }
  HostRunSettings host_settings;
  host_settings.plugin = launch.HostPath(launch.plugin());
  host_settings.workdir = launch.HostPath(paths.folder);
  host_settings.database = launch.HostPath(paths.database());
  host_settings.period_ms = length.period_ms;
  host_settings.cycles = length.planned_cycles;
  std::string text;
  return ShippedHostConfig(host_settings, options.risk_limits, &text, &host_config->config,
                           error) &&
         WritePrivateFile(host_config->path, text, error);
}

// The trading database: a fresh demo day whose session opens with the
// day's quote requests planned, or a copy of the user's.
bool PrepareTradingDatabase(const RunParts& parts, const RunPaths& paths,
                            const RunSecrets& secrets, const std::vector<SchemeInfo>& schemes,
                            const RunLength& length, const Simulation::Output& out,
                            std::vector<PlannedRequest>* planned_requests, std::string* error) {
  const std::string database = paths.database();
  if (!parts.own_database.empty()) {
    if (!CopyOwnDatabase(parts.own_database, database, secrets, error)) return false;
    out("vexa-simulator: rehearsing on a copy of " + parts.own_database + "\n");
    return true;
  }
  std::string note;
  if (!SeedRunDatabase(database, secrets, &note, error)) return false;
  out("vexa-simulator: seeded " + note + "\n");
  SessionOpening opening;
  for (const SchemeInfo& scheme : schemes) opening.scheme_ids.push_back(scheme.scheme_id);
  opening.request_spacing_s = static_cast<int>(std::max<int64_t>(
      kMinRequestSpacingS, std::min<int64_t>(length.planned_ms / 1000 / 2, kMaxRequestSpacingS)));
  if (!OpenTradingSession(database, opening, planned_requests, &note, error)) return false;
  out("vexa-simulator: session opened: " + note + "\n");
  return true;
}

// The market's side (its quotes in the database from the start) and the
// market-data server with the day's options.
bool StartMarket(const SimOptions& options, const ToolPaths& tools, const RunPaths& paths,
                 const RunSecrets& secrets, const std::vector<SchemeInfo>& schemes,
                 const std::vector<PlannedRequest>& planned_requests,
                 const Simulation::Output& out, std::unique_ptr<MarketSide>* market,
                 MarketDataServer* server, std::string* error) {
  const std::string database = paths.database();
  std::string instruments;
  int option_count = 0;
  if (!BuildInstrumentList(database, &instruments, &option_count, error) ||
      !WritePrivateFile(paths.In(kInstrumentFile), instruments, error)) {
    return false;
  }
  MarketSettings market_settings;
  market_settings.database = database;
  market_settings.instrument_list = instruments;
  for (const SchemeInfo& scheme : schemes) market_settings.scheme_ids.push_back(scheme.scheme_id);
  market_settings.planned_requests = planned_requests;
  if (options.has_seed) market_settings.seed = options.seed;
  if (options.day) {
    market_settings.trades_at = [](int64_t now_ms, const std::string& market) {
      return MarketFillsAt(market, SecondsOfDay(now_ms / 1000));
    };
    // The day's seeded path drives the market, and the market-data server
    // serves its quotes, so the plug-in sees the prices its orders meet.
    market_settings.time_of_day = [](int64_t now_ms) { return SecondsOfDay(now_ms / 1000); };
  }
  *market = MarketSide::Open(market_settings, error);
  if (!*market) return false;
  if (options.day) server->serve_database(database);
  if (!server->Start(tools.mdserver, paths.In(kInstrumentFile), market_settings.seed,
                     secrets.tuxedo_password, paths.In(kMdServerConsoleFile), error)) {
    return false;
  }
  out("vexa-simulator: market-data server (pid " + std::to_string(server->pid()) +
      ") listening on " + server->address() + ", " + std::to_string(option_count) +
      " options\n");
  return true;
}

// The installation file and the pricing service's settings, then the
// database opened and what it holds before the run read.
bool WriteHostFiles(const RunPaths& paths, const RunSecrets& secrets, const HostLaunch& launch,
                    const std::string& server_address, SqliteFile* db,
                    DatabaseBaseline* baseline, std::string* error) {
  const std::string database = paths.database();
  InstallationSettings installation;
  installation.dbname = launch.HostPath(database);
  installation.username = secrets.limited_user;
  installation.password = secrets.limited_password;
  installation.encryptkey = secrets.cipher_key;
  installation.loglevel = kLogLevelDebug;
  installation.tuxedo_address = server_address;
  installation.tuxedo_password = secrets.tuxedo_password;
  return WriteInstallationConfig(paths.In(kInstallationFileName), installation, error) &&
         WritePrivateFile(paths.In(kPricingFile),
                          "[pricing]\ndatabase = " + launch.HostPath(database) + "\n", error) &&
         db->Open(database, false, error) && ReadBaseline(db, baseline, error);
}

// Starts the host with the plug-in once the market has opened, and says
// what it runs.  Fills in when it started.
bool StartHost(const SimOptions& options, const RunPaths& paths, const RunLength& length,
               const RunHostConfig& host_config, const std::vector<SchemeInfo>& schemes,
               const HostLaunch& launch, MarketSide* market, ChildProcess* host,
               WatchedRun* watched, const Simulation::Output& out, std::string* error) {
  HostCommand command;
  command.workdir = paths.folder;
  command.host_config = host_config.path;
  command.event_log = kEventLogFile;
  command.cycles = length.planned_cycles;
  command.period_ms = length.period_ms;
  command.console_file = paths.In(kHostConsoleFile);
  // The simulator's own check has run; the host repeats it.
  command.force = options.force;
  command.cycle_record = watched->cycle_record;
  const ChildSpec host_child = launch.Child(command);
  // The market opens before the host starts: its first quotes and quote
  // request stand at the first cycle of either target's host, however long
  // that host takes to start (vexa-host.exe under Wine takes longer).
  market->Tick(NowMs());
  if (!host->Start(host_child, error)) return false;
  watched->started_ms = NowMs();
  watched->started_real_us = RealMicros();
  out("vexa-simulator: host (pid " + std::to_string(host->pid()) + ") runs " +
      std::to_string(schemes.size()) + " schemes, " + std::to_string(length.planned_cycles) +
      " cycles each, one every " + std::to_string(length.period_ms) + " ms\n");
  for (const SchemeInfo& scheme : schemes) {
    out("  " + report::ForTerminal(scheme.task_name) + ": scheme " +
        std::to_string(scheme.scheme_id) + ", " + MarketName(scheme.market) + ", " +
        RunStrategyName(scheme.run_strategy) + "\n");
  }
  if (length.speed != 1) {
    out("vexa-simulator: every process of the run is on one clock " +
        std::to_string(length.speed) +
        " times as fast as real time (libfaketime); times below are the run's clock's\n");
  }
  out("vexa-simulator: progress every " + std::to_string(kProgressEverySeconds) +
      " s (cycles as the host records them; Ctrl-C stops the run)\n");
  return true;
}

// Stops what was started, the host first: its schemes need the server
// until they have stopped.  A host that refused to run has the end of its
// console shown on `err`.
void StopRun(const RunPaths& paths, ChildProcess* host, MarketDataServer* server,
             HostLaunch* launch, RunEnd* end, const Simulation::Output& out,
             const Simulation::Output& err) {
  if (host->running()) {
    out("vexa-simulator: stopping the host (pid " + std::to_string(host->pid()) + ")\n");
    end->host_exit = host->Stop(static_cast<int>(OnRunClock(kHostStopGraceMs)));
  }
  server->Stop();
  launch->Finish();
  out("vexa-simulator: host (pid " + std::to_string(host->pid()) +
      ") and market-data server (pid " + std::to_string(server->pid()) + ") stopped\n");
  if (end->host_exit > kHostExitOk && end->host_exit <= kHostExitRefusedLast) {
    err("vexa-simulator: the host ended with status " + std::to_string(end->host_exit) + " (" +
        HostExitMeaning(end->host_exit) + "); the end of " + paths.In(kHostConsoleFile) + ":\n" +
        LastLines(paths.In(kHostConsoleFile), kConsoleLinesShown));
  }
}

// The pace of the run's schemes, for the summary.
std::string PaceText(const RunLength& length, const RunEnd& end,
                     const std::vector<SchemeInfo>& schemes, const EventLogTally& tally,
                     const CyclePace& pace) {
  PaceFacts pace_facts;
  pace_facts.speed = length.speed;
  pace_facts.planned_cycles = length.planned_cycles;
  pace_facts.period_ms = length.period_ms;
  pace_facts.clock_ms = end.ran_ms;
  pace_facts.real_us = end.ran_real_us;
  for (const SchemeInfo& scheme : schemes) {
    PaceFacts::Scheme paced;
    paced.name = report::ForTerminal(scheme.task_name);
    paced.started = tally.started_handles().count(scheme.handle) != 0;
    const auto found = pace.schemes().find(scheme.handle);
    if (found != pace.schemes().end()) paced.pace = found->second;
    pace_facts.schemes.push_back(paced);
  }
  return FormatPace(pace_facts);
}

// What the summary tells of the run.
RunReport SummaryOfRun(const RunPaths& paths, const RunLength& length, const RunEnd& end,
                       const RunHostConfig& host_config, const std::vector<SchemeInfo>& schemes,
                       RunLoop* loop, const MarketSide& market, SqliteFile* db,
                       const DatabaseBaseline& baseline, const ChildProcess& host,
                       bool risk_limits) {
  EventLogTally& tally = loop->tally();
  CyclePace& pace = loop->pace();
  tally.Update(paths.event_log());
  RunReport report;
  report.events = tally;
  report.market = market.tally();
  report.outcome = OutcomeText(end, length.planned_ms);
  report.write_failures = WriteFailureLinesOfFile(paths.In(kHostConsoleFile));
  pace.ReadNew(paths.In(kCycleRecordFile));
  for (const SchemeInfo& scheme : schemes) {
    report.cycles[scheme.handle] = CyclesText(scheme, tally, end, length.planned_cycles, pace);
  }
  report.pace = PaceText(length, end, schemes, tally, pace);
  std::string error;
  if (!ReadSchemeSummaries(db, schemes, baseline, &report.schemes, &error)) {
    report.database_problem = error;
    report.schemes.clear();
    for (const SchemeInfo& scheme : schemes) {
      SchemeSummary summary;
      summary.scheme = scheme;
      report.schemes.push_back(summary);
    }
  }
  report.files = FilesOfRun(paths.folder, host_config.path);
  report.files.user_host_config = host_config.user_path;
  report.resources.host_peak_rss_kib = host.peak_resident_kib();
  if (risk_limits) report.position_limit = kShippedPositionLimit;
  return report;
}

// Prints the summary with the report of the obligations, and keeps it in
// the folder as printed (in GBK, as every file of the run).
void TellSummary(const RunPaths& paths, const RunReport& report, const Simulation::Output& out,
                 const Simulation::Output& err) {
  std::string error;
  std::string obligations_shown, obligations_stored;
  report::RunReportData measured;
  if (report::MakeRunReport(paths.folder, "", &measured, &error)) {
    obligations_shown = report::ReportLines(measured, report::ForTerminal);
    obligations_stored = report::ReportLines(measured, AsStored);
  } else {
    obligations_shown = obligations_stored = "\n-- Obligations --\n  no report: " + error + "\n";
  }
  out(FormatSummary(report, report::ForTerminal) + obligations_shown);
  if (!WritePrivateFile(paths.In(kSummaryFile), FormatSummary(report, AsStored) +
                                                    obligations_stored, &error)) {
    err("vexa-simulator: " + error + "\n");
  }
}

int ExitStatusOf(const RunEnd& end, const RunReport& report) {
  if (end.interrupted) return kExitInterrupted;
  if (!end.completed() || end.host_exit != kHostExitOk || !report.write_failures.empty()) {
    return kExitRunFailed;
  }
  return kExitOk;
}

}  // namespace

Simulation::Simulation(SimOptions options, ToolPaths tools, Output out, Output err)
    : options_(std::move(options)), tools_(std::move(tools)), out_(std::move(out)),
      err_(std::move(err)) {}

int Simulation::Run() {
  auto fail = [this](int status, const std::string& message) {
    err_("vexa-simulator: " + message + "\n");
    return status;
  };

  // The schemes' check first: nothing is created when it finds a fault.
  if (!SchemesMayRun(options_, err_)) {
    return fail(kExitSetup,
                "not started: mend the faults above, or give --force to run all "
                "the same");
  }
  // Every part first: nothing is created or started when one is missing.
  std::string error;
  RunParts parts;
  if (!FindRunParts(options_, tools_, &parts, &error)) return fail(kExitSetup, error);

  // 1. The run folder, the run's secrets, the host's target and its
  // configuration for the run's length.
  RunPaths paths;
  RunSecrets secrets;
  if (!MakeRunFolder(options_, out_, &paths, &secrets, &error)) return fail(kExitSetup, error);
  HostLaunch launch(parts, tools_, paths.folder);
  if (!PrepareHostTarget(parts, paths, &launch, out_, &error)) return fail(kExitSetup, error);
  const RunLength length =
      PlanRunLength(options_, parts, platform::CurrentClock()->NowSeconds());
  RunHostConfig host_config;
  if (!WriteRunHostConfig(options_, parts, length, paths, launch, &host_config, &error)) {
    return fail(kExitSetup, error);
  }
  const std::vector<SchemeInfo> schemes = SchemesOfHostConfig(host_config.config);

  // 2. The trading database.
  std::vector<PlannedRequest> planned_requests;
  if (!PrepareTradingDatabase(parts, paths, secrets, schemes, length, out_, &planned_requests,
                              &error)) {
    return fail(kExitSetup, error);
  }

  // 3. The market and its data server.
  std::unique_ptr<MarketSide> market;
  MarketDataServer server;
  if (!StartMarket(options_, tools_, paths, secrets, schemes, planned_requests, out_, &market,
                   &server, &error)) {
    return fail(kExitSetup, error);
  }
  DatabaseBaseline baseline;
  SqliteFile db;
  if (!WriteHostFiles(paths, secrets, launch, server.address(), &db, &baseline, &error)) {
    return fail(kExitSetup, error);
  }
  if (StopRequested()) {
    return fail(kExitInterrupted, "stopped by Ctrl-C before the host started; " + paths.folder +
                                      " holds what was prepared");
  }

  // 4. The host with the plug-in, watched until the run ends.
  ChildProcess host;
  WatchedRun watched;
  watched.host = &host;
  watched.server = &server;
  watched.market = market.get();
  watched.db = &db;
  watched.baseline = &baseline;
  watched.event_log = paths.event_log();
  watched.cycle_record = paths.In(kCycleRecordFile);
  if (!StartHost(options_, paths, length, host_config, schemes, launch, market.get(), &host,
                 &watched, out_, &error)) {
    return fail(kExitSetup, error);
  }
  RunLoop loop(length, options_.day, schemes, report::ForTerminal, out_);
  RunEnd end = loop.Watch(watched);

  // 5. Stop what was started.
  StopRun(paths, &host, &server, &launch, &end, out_, err_);

  // 6. The summary.
  const RunReport report = SummaryOfRun(paths, length, end, host_config, schemes, &loop, *market,
                                        &db, baseline, host, options_.risk_limits);
  TellSummary(paths, report, out_, err_);
  return ExitStatusOf(end, report);
}

}  // namespace sim
