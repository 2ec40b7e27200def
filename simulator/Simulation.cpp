#include "Simulation.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <utility>

#include "CyclePace.h"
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
#include "RunParts.h"
#include "RunSecrets.h"
#include "RunSummary.h"
#include "SchemeCheck.h"
#include "SchemeInfo.h"
#include "RiskLimitSchemes.h"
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
#include "text/TextEncoding.h"

namespace sim {
namespace {

const char kEventLogName[] = "host-events.log";
const char kLogSuffix[] = ".log";
const char kSummaryFile[] = "summary.txt";
const char kCycleRecordFile[] = "host-cycles.txt";

// How long the host may take to stop after Ctrl-C or at the time limit
// (real time: on a fast clock it counts the speed times as long).
constexpr int kHostStopGraceMs = 15000;
constexpr int kLoopSliceMs = 100;
// The time limit beyond the planned length: half of it again, and at least
// this many seconds of real time (start-up, slow cycles, unloading).  A
// host past the limit that still starts cycles is stopped only once it has
// started none for that long: a host that falls behind its clock runs its
// cycles to the end, and the summary says how late they were.
constexpr int kMinGraceSeconds = 20;
// The quote requests of the day arrive this far apart, at most.
constexpr int kMinRequestSpacingS = 5;
constexpr int kMaxRequestSpacingS = 30;
// Host exit statuses (standins/host/program/HostExitCodes.h).
constexpr int kHostExitOk = 0;
constexpr int kHostExitMisuse = 4;
// A host that ended with a status from 1 to 3 refused to run: the reason is
// the last of what it printed, shown on the terminal with this many lines.
constexpr int kHostExitRefusedLast = 3;
constexpr std::size_t kConsoleLinesShown = 8;
constexpr int kHostExitEventLogLost = 5;

int64_t NowMs() { return platform::CurrentClock()->NowMicros() / 1000; }

std::string Display(const std::string& gbk) {
  static const std::string terminal = host::TerminalEncoding();
  return host::ConvertTextForDisplay(gbk, host::kGbkEncoding, terminal);
}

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

std::string HostExitMeaning(int code) {
  switch (code) {
    case 0: return "the run completed";
    case 1: return "bad configuration, a fault found by its check, or a working directory or "
                   "event-log file that cannot be used";
    case 2: return "bad command line";
    case 3: return "the plug-in library or one of its exports is missing";
    case 4: return "the plug-in misused the host's objects or left message objects undestroyed";
    case 5: return "the run completed, but event-log entries could not be written to its file";
  }
  if (code > 128) return "ended by signal " + std::to_string(code - 128);
  return "unknown status";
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

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms) / 1000.0);
  return text;
}

// How a run ended.
struct RunEnd {
  bool interrupted = false;   // Ctrl-C
  bool cut_at_limit = false;  // the time limit
  bool server_died = false;
  // A day's host was stopped at the end of the day, behind its cycles.
  bool day_ended = false;
  int host_exit = -1;
  int64_t ran_ms = 0;
  bool completed() const {
    return !interrupted && !cut_at_limit && !server_died &&
           (host_exit == kHostExitOk || host_exit == kHostExitMisuse ||
            host_exit == kHostExitEventLogLost);
  }
};

std::string OutcomeText(const RunEnd& end, int64_t planned_ms) {
  const std::string status = std::to_string(end.host_exit);
  if (end.interrupted) {
    return "Stopped by Ctrl-C after " + Seconds(end.ran_ms) + "; the host ended with status " +
           status + ".";
  }
  if (end.cut_at_limit) {
    return "The host was stopped at the time limit after " + Seconds(end.ran_ms) + " (planned " +
           Seconds(planned_ms) + "); its status " + status + ".";
  }
  if (end.server_died) {
    return "The market-data server ended during the run after " + Seconds(end.ran_ms) +
           "; the host was stopped (status " + status + ").";
  }
  if (end.day_ended) {
    return "The trading day ended after " + Seconds(end.ran_ms) +
           " before the host had run all its cycles (see -- Pace --); it was stopped and ended "
           "with status " + status + ".";
  }
  return "The host ran for " + Seconds(end.ran_ms) + " and ended with status " + status + ": " +
         HostExitMeaning(end.host_exit) + ".";
}

// The cycles of a scheme, as far as they are known: the host runs its
// planned cycles unless it is stopped, and says which schemes it started.
std::string CyclesText(const SchemeInfo& scheme, const EventLogTally& tally, const RunEnd& end,
                       int planned_cycles, const CyclePace& pace) {
  if (tally.refused_handles().count(scheme.handle) != 0) {
    return "0 (OnStart refused the scheme; see the event log)";
  }
  if (tally.started_handles().count(scheme.handle) == 0) return "0 (the scheme was not started)";
  const auto found = pace.schemes().find(scheme.handle);
  const SchemePace ran = found == pace.schemes().end() ? SchemePace() : found->second;
  const std::string late =
      ran.late == 0 ? "" : ", " + std::to_string(ran.late) + " of them late (see -- Pace --)";
  if (end.completed() && ran.cycles >= planned_cycles) {
    return std::to_string(planned_cycles) + " (every planned cycle ran" + late + ")";
  }
  const std::string why = end.interrupted    ? "stopped by Ctrl-C"
                          : end.day_ended    ? "the day ended"
                          : end.cut_at_limit ? "the host was stopped at the time limit"
                          : end.server_died  ? "the market-data server ended"
                                             : "the host ended";
  return std::to_string(ran.cycles) + " of " + std::to_string(planned_cycles) + " (" + why +
         " before the others ran" + late + ")";
}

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
  const std::size_t suffix = sizeof kLogSuffix - 1;
  for (const std::string& name : ListFolder(log_folder)) {
    if (name != kEventLogName && name.size() > suffix &&
        name.compare(name.size() - suffix, suffix, kLogSuffix) == 0) {
      files.plugin_logs.push_back(platform::JoinPath(log_folder, name));
    }
  }
  return files;
}

std::string ProgressLine(int64_t elapsed_ms, int64_t cycle, int planned_cycles,
                         const std::string& orders, const MarketTally& market,
                         const EventLogTally& tally) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%4lld s] ", static_cast<long long>(elapsed_ms / 1000));
  return std::string(stamp) + "cycle " + std::to_string(cycle) + " of " +
         std::to_string(planned_cycles) + " | " + orders + " | market: " +
         std::to_string(market.fills) + " fills, " + std::to_string(market.requests) +
         " quote requests | event log '1' " +
         std::to_string(tally.plugin().success) + ", '2' " +
         std::to_string(tally.plugin().warning) + ", '3' " +
         std::to_string(tally.plugin().failure) + " (host notes " +
         std::to_string(tally.host().total()) + ")\n";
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
  const std::vector<host::check::Finding> findings = CheckRunSchemes(options_.host_config, options_.risk_limits);
  if (!findings.empty()) {
    err_(host::check::FormatCheckReport(CheckedSchemesName(options_.host_config), findings));
    if (!options_.force) {
      return fail(kExitSetup,
                  "not started: mend the faults above, or give --force to run all "
                  "the same");
    }
  }

  // Every part first: nothing is created or started when one is missing.
  std::string error;
  RunParts parts;
  if (!FindRunParts(options_, tools_, &parts, &error)) return fail(kExitSetup, error);

  // 1. The run folder and the run's secrets.
  std::string folder;
  if (!CreateRunFolder(options_.workdir, platform::GetCurrentDirectoryPath(),
                       platform::CurrentClock()->NowSeconds(), &folder, &error)) {
    return fail(kExitSetup, error);
  }
  auto in_folder = [&folder](const std::string& name) { return platform::JoinPath(folder, name); };
  const std::string database = in_folder(kDatabaseFile);
  const std::string event_log = in_folder(kEventLogFile);
  out_("vexa-simulator: run folder " + folder + "\n");
  RunSecrets secrets;
  if (!MakeRunSecrets(&secrets, &error)) return fail(kExitSetup, error);
  // The host's target laid out first: a Wine prefix takes a while to make.
  HostLaunch launch(parts, tools_, folder);
  if (parts.target == RunTarget::kWindows) {
    out_("vexa-simulator: Windows target: vexa-host.exe and " + parts.plugin +
         " under Wine, in a fresh prefix " + in_folder(kWinePrefixFolder) + "\n");
  }
  const int64_t prepare_ms = NowMs();
  if (!launch.Prepare(in_folder(kOracleHomeFolder), &error)) return fail(kExitSetup, error);
  if (parts.target == RunTarget::kWindows) {
    out_("vexa-simulator: the Windows desk is laid out in " + in_folder(kWindowsProgramFolder) +
         ", the prefix made in " + Seconds(NowMs() - prepare_ms) + "\n");
  }
  if (!report::PlaceObligationsFile(folder, &error)) return fail(kExitSetup, error);

  // The run's length and the host's configuration.
  const int period_ms = options_.has_period || !parts.has_user_config
                            ? options_.period_ms
                            : std::max(kMinPeriodMs, parts.user_config.period_ms);
  const int planned_cycles =
      options_.day ? DayCycles(SecondsOfDay(platform::CurrentClock()->NowSeconds()), period_ms)
      : options_.cycles > 0
          ? options_.cycles
          : std::max(1, static_cast<int>((static_cast<int64_t>(options_.seconds) * 1000 +
                                          period_ms - 1) /
                                         period_ms));
  const int64_t planned_ms = static_cast<int64_t>(planned_cycles) * period_ms;
  const int speed = RunClockSpeed();
  const int64_t grace_ms = OnRunClock(kMinGraceSeconds * 1000);
  const int64_t limit_ms = planned_ms + std::max<int64_t>(grace_ms, planned_ms / 2);
  std::string host_config_path;
  host::HostConfig run_config;
  std::string user_config_path;
  if (parts.has_user_config) {
    user_config_path = AbsolutePath(options_.host_config);
    host_config_path = in_folder(kHostConfigFile);
    if (!WriteRunCopyOfUserConfig(user_config_path, launch.HostPath(database), host_config_path,
                                  &run_config, &error)) {
      return fail(kExitSetup, error);
    }
  } else {
    HostRunSettings host_settings;
    host_settings.plugin = launch.HostPath(launch.plugin());
    host_settings.workdir = launch.HostPath(folder);
    host_settings.database = launch.HostPath(database);
    host_settings.period_ms = period_ms;
    host_settings.cycles = planned_cycles;
    std::string text;
    host_config_path = in_folder(kHostConfigFile);
    if (!ShippedHostConfig(host_settings, options_.risk_limits, &text, &run_config, &error) ||
        !WritePrivateFile(host_config_path, text, &error)) {
      return fail(kExitSetup, error);
    }
  }
  const std::vector<SchemeInfo> schemes = SchemesOfHostConfig(run_config);

  // 2. The trading database.
  std::string note;
  std::vector<PlannedRequest> planned_requests;
  if (parts.own_database.empty()) {
    if (!SeedRunDatabase(database, secrets, &note, &error)) return fail(kExitSetup, error);
    out_("vexa-simulator: seeded " + note + "\n");
    SessionOpening opening;
    for (const SchemeInfo& scheme : schemes) opening.scheme_ids.push_back(scheme.scheme_id);
    opening.request_spacing_s = static_cast<int>(std::max<int64_t>(
        kMinRequestSpacingS, std::min<int64_t>(planned_ms / 1000 / 2, kMaxRequestSpacingS)));
    if (!OpenTradingSession(database, opening, &planned_requests, &note, &error)) {
      return fail(kExitSetup, error);
    }
    out_("vexa-simulator: session opened: " + note + "\n");
  } else {
    if (!CopyOwnDatabase(parts.own_database, database, secrets, &error)) {
      return fail(kExitSetup, error);
    }
    out_("vexa-simulator: rehearsing on a copy of " + parts.own_database + "\n");
  }

  // 3. The market-data server.
  std::string instruments;
  int option_count = 0;
  if (!BuildInstrumentList(database, &instruments, &option_count, &error) ||
      !WritePrivateFile(in_folder(kInstrumentFile), instruments, &error)) {
    return fail(kExitSetup, error);
  }
  // The market's side: its quotes in the database from the start.
  MarketSettings market_settings;
  market_settings.database = database;
  market_settings.instrument_list = instruments;
  for (const SchemeInfo& scheme : schemes) market_settings.scheme_ids.push_back(scheme.scheme_id);
  market_settings.planned_requests = planned_requests;
  if (options_.has_seed) market_settings.seed = options_.seed;
  if (options_.day) {
    market_settings.trades_at = [](int64_t now_ms, const std::string& market) {
      return MarketFillsAt(market, SecondsOfDay(now_ms / 1000));
    };
    // The day's seeded path drives the market, and the market-data server
    // serves its quotes, so the plug-in sees the prices its orders meet.
    market_settings.time_of_day = [](int64_t now_ms) { return SecondsOfDay(now_ms / 1000); };
  }
  const std::unique_ptr<MarketSide> market = MarketSide::Open(market_settings, &error);
  if (!market) return fail(kExitSetup, error);
  MarketDataServer server;
  if (options_.day) server.serve_database(database);
  if (!server.Start(tools_.mdserver, in_folder(kInstrumentFile), market_settings.seed,
                    secrets.tuxedo_password, in_folder(kMdServerConsoleFile), &error)) {
    return fail(kExitSetup, error);
  }
  out_("vexa-simulator: market-data server (pid " + std::to_string(server.pid()) +
       ") listening on " + server.address() + ", " + std::to_string(option_count) +
       " options\n");

  // The installation file, the pricing service's settings, the start.
  InstallationSettings installation;
  installation.dbname = launch.HostPath(database);
  installation.username = secrets.limited_user;
  installation.password = secrets.limited_password;
  installation.encryptkey = secrets.cipher_key;
  installation.loglevel = kLogLevelDebug;
  installation.tuxedo_address = server.address();
  installation.tuxedo_password = secrets.tuxedo_password;
  DatabaseBaseline baseline;
  SqliteFile db;
  if (!WriteInstallationConfig(in_folder(kInstallationFileName), installation, &error) ||
      !WritePrivateFile(in_folder(kPricingFile),
                        "[pricing]\ndatabase = " + launch.HostPath(database) + "\n", &error) ||
      !db.Open(database, false, &error) || !ReadBaseline(&db, &baseline, &error)) {
    return fail(kExitSetup, error);
  }
  if (StopRequested()) {
    return fail(kExitInterrupted, "stopped by Ctrl-C before the host started; " + folder +
                                      " holds what was prepared");
  }

  // 4. The host with the plug-in.
  ChildProcess host;
  HostCommand command;
  command.workdir = folder;
  command.host_config = host_config_path;
  command.event_log = kEventLogFile;
  command.cycles = planned_cycles;
  command.period_ms = period_ms;
  command.console_file = in_folder(kHostConsoleFile);
  // The simulator's own check has run; the host repeats it.
  command.force = options_.force;
  const std::string cycle_record = in_folder(kCycleRecordFile);
  command.cycle_record = cycle_record;
  const ChildSpec host_spec = launch.Spec(command);
  // The market opens before the host starts: its first quotes and quote
  // request stand at the first cycle of either target's host, however long
  // that host takes to start (vexa-host.exe under Wine takes longer).
  market->Tick(NowMs());
  if (!host.Start(host_spec, &error)) return fail(kExitSetup, error);
  const int64_t started_ms = NowMs();
  const int64_t started_real_us = RealMicros();
  out_("vexa-simulator: host (pid " + std::to_string(host.pid()) + ") runs " +
       std::to_string(schemes.size()) + " schemes, " + std::to_string(planned_cycles) +
       " cycles each, one every " + std::to_string(period_ms) + " ms\n");
  for (const SchemeInfo& scheme : schemes) {
    out_("  " + Display(scheme.task_name) + ": scheme " + std::to_string(scheme.scheme_id) + ", " +
         MarketName(scheme.market) + ", " + RunStrategyName(scheme.run_strategy) + "\n");
  }
  if (speed != 1) {
    out_("vexa-simulator: every process of the run is on one clock " + std::to_string(speed) +
         " times as fast as real time (libfaketime); times below are the run's clock's\n");
  }
  out_("vexa-simulator: progress every " + std::to_string(kProgressEverySeconds) +
       " s (cycles as the host records them; Ctrl-C stops the run)\n");

  auto task_name = [&schemes](int handle) {
    for (const SchemeInfo& scheme : schemes) {
      if (scheme.handle == handle) return Display(scheme.task_name);
    }
    return "task " + std::to_string(handle);
  };
  CyclePace pace(period_ms);
  int late_told = 0;
  // A day's phases are told as they begin.
  auto phase_now = [] { return PhaseAt(SecondsOfDay(platform::CurrentClock()->NowSeconds())); };
  MarketPhase phase = phase_now();
  if (options_.day) {
    out_("vexa-simulator: a trading day until " + std::to_string(kDayClose / 3600) +
         ":00, the market now: " + PhaseName(phase) + "\n");
  }
  EventLogTally tally;
  RunEnd end;
  int64_t next_progress = started_ms + kProgressEverySeconds * 1000;
  for (;;) {
    if (host.Exited(&end.host_exit)) break;
    // A day ends on the clock: a host behind its cycles does not run past it.
    if (options_.day && SecondsOfDay(platform::CurrentClock()->NowSeconds()) >= kDayRunEnd) {
      end.day_ended = true;
      break;
    }
    if (StopRequested()) {
      end.interrupted = true;
      break;
    }
    if (NowMs() - started_ms > limit_ms) {
      pace.ReadNew(cycle_record);
      const int64_t last_cycle_ms =
          pace.last_start_us() > 0 ? pace.last_start_us() / 1000 : started_ms;
      if (NowMs() - last_cycle_ms > grace_ms + period_ms) {
        end.cut_at_limit = true;
        break;
      }
    }
    if (server.Ended()) {
      end.server_died = true;
      break;
    }
    server.Drain();
    if (options_.day && phase_now() != phase) {
      phase = phase_now();
      char clock[16];
      const int at = SecondsOfDay(platform::CurrentClock()->NowSeconds());
      std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", at / 3600, at / 60 % 60, at % 60);
      out_("vexa-simulator: " + std::string(clock) + " " + PhaseName(phase) + "\n");
    }
    market->Tick(NowMs());
    if (NowMs() >= next_progress) {
      next_progress += kProgressEverySeconds * 1000;
      tally.Update(event_log);
      pace.ReadNew(cycle_record);
      if (pace.late() > late_told) {
        late_told = pace.late();
        out_(FallingBehindLine(speed, late_told, task_name(pace.latest_late_handle()),
                               pace.latest_late_cycle(), pace.latest_late_us()));
      }
      const int64_t elapsed = NowMs() - started_ms;
      OrderTotals totals;
      std::string why;
      const std::string orders =
          ReadOrderTotals(&db, baseline, &totals, &why)
              ? "orders " + std::to_string(totals.single) + " (tentrusts), " +
                    std::to_string(totals.combined) + " combined (tentrustscombi)"
              : "orders unknown (" + why + ")";
      // The host's own count once it has recorded a cycle, else by the clock.
      int recorded = 0;
      for (const auto& entry : pace.schemes()) {
        recorded = std::max(recorded, entry.second.last_cycle);
      }
      const int64_t cycle =
          recorded > 0 ? recorded : std::min<int64_t>(planned_cycles, elapsed / period_ms + 1);
      out_(ProgressLine(elapsed, cycle, planned_cycles, orders, market->tally(), tally));
    }
    platform::CurrentClock()->SleepMilliseconds(kLoopSliceMs);
  }
  end.ran_ms = NowMs() - started_ms;
  const int64_t ran_real_us = RealMicros() - started_real_us;

  // 5. Stop what was started, the host first: its schemes need the server
  // until they have stopped.
  if (host.running()) {
    out_("vexa-simulator: stopping the host (pid " + std::to_string(host.pid()) + ")\n");
    end.host_exit = host.Stop(static_cast<int>(OnRunClock(kHostStopGraceMs)));
  }
  server.Stop();
  launch.Finish();
  out_("vexa-simulator: host (pid " + std::to_string(host.pid()) +
       ") and market-data server (pid " + std::to_string(server.pid()) + ") stopped\n");
  if (end.host_exit > kHostExitOk && end.host_exit <= kHostExitRefusedLast) {
    err_("vexa-simulator: the host ended with status " + std::to_string(end.host_exit) + " (" +
         HostExitMeaning(end.host_exit) + "); the end of " + in_folder(kHostConsoleFile) + ":\n" +
         LastLines(in_folder(kHostConsoleFile), kConsoleLinesShown));
  }

  // 6. The summary.
  tally.Update(event_log);
  RunReport report;
  report.events = tally;
  report.market = market->tally();
  report.outcome = OutcomeText(end, planned_ms);
  report.write_failures = WriteFailureLinesOfFile(in_folder(kHostConsoleFile));
  pace.ReadNew(cycle_record);
  PaceFacts pace_facts;
  pace_facts.speed = speed;
  pace_facts.planned_cycles = planned_cycles;
  pace_facts.period_ms = period_ms;
  pace_facts.clock_ms = end.ran_ms;
  pace_facts.real_us = ran_real_us;
  for (const SchemeInfo& scheme : schemes) {
    report.cycles[scheme.handle] = CyclesText(scheme, tally, end, planned_cycles, pace);
    PaceFacts::Scheme paced;
    paced.name = Display(scheme.task_name);
    paced.started = tally.started_handles().count(scheme.handle) != 0;
    const auto found = pace.schemes().find(scheme.handle);
    if (found != pace.schemes().end()) paced.pace = found->second;
    pace_facts.schemes.push_back(paced);
  }
  report.pace = FormatPace(pace_facts);
  if (!ReadSchemeSummaries(&db, schemes, baseline, &report.schemes, &error)) {
    report.database_problem = error;
    report.schemes.clear();
    for (const SchemeInfo& scheme : schemes) {
      SchemeSummary summary;
      summary.scheme = scheme;
      report.schemes.push_back(summary);
    }
  }
  report.files = FilesOfRun(folder, host_config_path);
  report.files.user_host_config = user_config_path;
  report.resources.host_peak_rss_kib = host.peak_resident_kib();
  if (options_.risk_limits) report.position_limit = kShippedPositionLimit;
  // The report of the obligations, and the summary kept in the folder as
  // printed (in GBK, as every file of the run).
  std::string obligations_shown, obligations_stored;
  report::RunReportData measured;
  if (report::MakeRunReport(folder, "", &measured, &error)) {
    obligations_shown = report::ReportLines(measured, Display);
    obligations_stored = report::ReportLines(measured, AsStored);
  } else {
    obligations_shown = obligations_stored = "\n-- Obligations --\n  no report: " + error + "\n";
  }
  out_(FormatSummary(report, Display) + obligations_shown);
  if (!WritePrivateFile(in_folder(kSummaryFile), FormatSummary(report, AsStored) +
                                                     obligations_stored, &error)) {
    err_("vexa-simulator: " + error + "\n");
  }

  if (end.interrupted) return kExitInterrupted;
  if (!end.completed() || end.host_exit != kHostExitOk || !report.write_failures.empty()) {
    return kExitRunFailed;
  }
  return kExitOk;
}

}  // namespace sim
