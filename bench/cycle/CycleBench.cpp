// Whole run cycles of one 2,000-option Shanghai scheme (price modifier):
// the real plug-in library driven through the host stand-in's own parts
// (task table, service interface and message objects, openapi, the
// computer-identity service), the host's back end for orders, cancels and
// theoretical prices over the scheme's trading database, the query library
// over the same database with its clock fixed on the trading day, and the
// real market-data server quoting the day's instruments over the Tuxedo
// client.
//
// Each cycle's time is split into what the plug-in spends itself and what
// it spends in the services it calls:
//   - host services: a timing layer between the plug-in and the host's
//     service interface times every InvokeService (the back end's work and
//     the host's packet copies, by function number);
//   - database: the timing stand-in of libqrydll.so times every query
//     library call (statement, SQLite, the result document);
//   - market data: the timing stand-in of libwtuxws32.so times every ATMI
//     call (the round trip to the server process and its work included).
// The plug-in's own time is the rest of Run: its strategies, its record
// sets, packing the host's message objects (inline calls, not services),
// its log and event-log writers.  The plug-in's log threshold is INFO, so
// its DEBUG trace is not formed, as on a production desk.
//
// Every cycle orders (order interval 0): a buy and a sale on each of the
// 2,000 options, 4,000 legs in one request of function 5000.  The cancel
// interval is one second on the plug-in's own (wall) clock; the database
// clock moves one second per cycle, so each cancel pass finds every order
// placed before the current second live and timed out.  The cycles that
// cancel are counted ("cancel_cycles").
//
// Memory: the process's resident set (/proc/self/statm) and the heap in
// use (mallinfo2) before the plug-in is loaded, after OnLoad and OnStart,
// at cycle 20 and after the last cycle.  The process also holds the host's
// back end and the query library, whose SQLite allocations are counted
// apart (sqlite3_memory_used) and taken off the heap to give the plug-in's
// own heap ("plugin_heap_*"; the back end's few other allocations stay in,
// so it is an upper bound).
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CallTimes.h"
#include "InstrumentList.h"
#include "LargeScheme.h"
#include "MdServerProcess.h"
#include "backend/BackendSettings.h"
#include "backend/TradingServices.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/IServiceInterface.h"
#include "identity/ComputerIdentityService.h"
#include "message/MisuseReport.h"
#include "openapi/OpenApiHost.h"
#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "pricing/PricingSettings.h"
#include "pricing/TheoreticalPriceService.h"
#include "program/PluginLibrary.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace {

constexpr int kSchemeId = 101;
constexpr int kHostHandle = 6101;
constexpr int kCycles = 200;
constexpr int kEarlyCycle = 20;
constexpr int kMiddleCycle = 110;
const char kUser[] = "bench_ro";
const char kPassword[] = "Bench#Pass";
const char kClockVariable[] = "VEXA_QRYDLL_NOW";
// The trading day's moment the first cycle runs at, as seconds of the day
// (optionfetch::kLargeSchemeNow).
constexpr int kFirstCycleSeconds = 10 * 3600 + 30 * 60;

// Order interval 0 (every cycle), cancel interval 1 s, the scheme's
// Shanghai account; then the maximum spread per price band.
const char kBasicParam[] = "2|0|1|1|A100000001|10001|1|0.0001|0.0001|1|11|1001";
const char kStartText[] =
    "5,0|0.05|0.06|0.07|0.08;1|0.04|0.05|0.06|0.07;2|0.03|0.04|0.05|0.06;"
    "3|0.02|0.03|0.04|0.05;4|0.01|0.02|0.03|0.04;5|0.01|0.01|0.02|0.03";
// Quotes at the best bid and ask, opening, 2 to buy and 3 to sell, no
// guards (attribute-escaped).
const char kPriceModify[] =
    "&lt;BuyRefrence&gt;1&lt;/BuyRefrence&gt;&lt;BuyModify&gt;0&lt;/BuyModify&gt;"
    "&lt;BuyAmount&gt;2&lt;/BuyAmount&gt;&lt;BuyDir&gt;1&lt;/BuyDir&gt;"
    "&lt;SaleRefrence&gt;1&lt;/SaleRefrence&gt;&lt;SaleModify&gt;0&lt;/SaleModify&gt;"
    "&lt;SaleAmount&gt;3&lt;/SaleAmount&gt;&lt;SaleDir&gt;1&lt;/SaleDir&gt;"
    "&lt;PreventArbitrage&gt;0&lt;/PreventArbitrage&gt;&lt;PreventExec&gt;0&lt;/PreventExec&gt;";

std::string ParameterDocument() {
  return std::string("<?xml version=\"1.0\" encoding=\"GBK\"?>\n<SchemaParameter>\n"
                     "  <ErrorMsg code=\"0\" msg=\"\"/>\n"
                     "  <GENERAL_PARAM L_SCHEMA_ID=\"") +
         std::to_string(kSchemeId) +
         "\" VC_SCHEMA_NAME=\"做市\" L_STRATEGY_ID=\"2\" L_FUND_ID=\"1\" L_ASSET_ID=\"11\" "
         "L_BASECOMBI_ID=\"1001\" L_ADD_OPERATOR=\"1\" VC_RUNTIME_PERIOD=\"09:30-15:00\"/>\n"
         "  <STRATEGY_PARAM BasicParam=\"" + kBasicParam + "\" PriceModify=\"" + kPriceModify +
         "\"/>\n</SchemaParameter>\n";
}

std::string DatabaseTime(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-12-22 %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// Memory of the process now, in bytes.
struct MemorySample {
  double resident = 0;
  double heap = 0;    // malloc'ed and in use
  double sqlite = 0;  // of which SQLite's
};

MemorySample SampleMemory() {
  MemorySample sample;
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  sample.resident = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
  const struct mallinfo2 info = ::mallinfo2();
  sample.heap = static_cast<double>(info.uordblks + info.hblkhd);
  sample.sqlite = static_cast<double>(sqlite3_memory_used());
  return sample;
}

// The host's service interface with every InvokeService timed, by
// function number.  Message objects are the host's own.
class TimedServiceInterface final : public hostapi::IServiceInterface {
 public:
  explicit TimedServiceInterface(host::HostServiceInterface* inner) : inner_(inner) {}

  int InvokeService(hostapi::IMessage* request, hostapi::IMessage* reply, int function,
                    int timeoutMs) override {
    cycle::ScopedTally timed(&tallies_[function]);
    return inner_->InvokeService(request, reply, function, timeoutMs);
  }
  void reserved1() override { inner_->reserved1(); }
  hostapi::IMessage* NewMessage(int kind) override { return inner_->NewMessage(kind); }

  const std::map<int, cycle::CallTally>& tallies() const { return tallies_; }
  cycle::CallTally Total() const {
    cycle::CallTally total;
    for (const auto& entry : tallies_) {
      total.calls += entry.second.calls;
      total.nanoseconds += entry.second.nanoseconds;
    }
    return total;
  }

 private:
  host::HostServiceInterface* const inner_;
  std::map<int, cycle::CallTally> tallies_;
};

// Everything a cycle runs against, made once for the program.
struct Bench {
  std::string folder;
  std::string database;
  MdServerProcess server;
  const cycle::QueryTimes* query = nullptr;
  const cycle::TuxedoTimes* tuxedo = nullptr;

  host::TaskTable tasks;
  host::MisuseReport misuse;
  host::ServiceRegistry services;
  std::unique_ptr<host::HostServiceInterface> service;
  std::unique_ptr<TimedServiceInterface> timed;
  host::PluginLibrary plugin;
  bool attached = false;
  std::vector<std::string> failures;  // event type '3' entries
  int events = 0;

  void* handle = nullptr;
  MemorySample before_load, after_start;
  int cycles_run = 0;  // cycles before the benchmark's, over all its runs
};

Bench& Shared() {
  static Bench* bench = new Bench();
  return *bench;
}

int SchemaParameter(void* context, int hostHandle, const char** document, std::size_t* length) {
  auto* bench = static_cast<Bench*>(context);
  const host::TaskRecord* record = bench->tasks.Find(hostHandle);
  if (record == nullptr || !bench->tasks.IsRunning(hostHandle)) {
    *document = nullptr;
    *length = 0;
    return kPvUnknownTask;
  }
  *document = record->parameter_document.data();
  *length = record->parameter_document.size();
  return record->parameter_result;
}

int WriteEventLog(void* context, int, char eventType, const char* title, const char* message) {
  auto* bench = static_cast<Bench*>(context);
  ++bench->events;
  if (eventType == hostapi::kEventFailure && bench->failures.size() < 20) {
    bench->failures.push_back(std::string(title) + " / " + message);
  }
  return 0;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The trading day, the server, the timing stand-ins, the host's parts and
// the started scheme.  Returns "" or why it failed.
std::string SetUp(Bench& b) {
  char folder[] = "/tmp/vexa-cycle-bench.XXXXXX";
  if (::mkdtemp(folder) == nullptr) return "no temporary folder";
  b.folder = folder;
  b.database = b.folder + "/trading.db";
  const qrydll::Outcome created =
      optionfetch::CreateLargeSchemeDatabase(b.database, kSchemeId, kUser, kPassword);
  if (!created.ok()) return "the database could not be made: " + created.message;

  std::string instruments, error;
  int options = 0;
  if (!sim::BuildInstrumentList(b.database, &instruments, &options, &error)) return error;
  const std::string instrumentFile = b.folder + "/instruments.txt";
  if (!WriteFile(instrumentFile, instruments)) return "cannot write " + instrumentFile;
  if (!b.server.Start({"--instruments", instrumentFile, "--seed", "7"})) {
    return "the market-data server did not start: " + b.server.output();
  }

  platform::RemoveEnvironmentVariable("ORACLE_HOME");
  platform::WriteEnvironmentVariable("WTUX_TIMEOUT_MS", "5000");
  platform::WriteEnvironmentVariable(kClockVariable, optionfetch::kLargeSchemeNow);

  // The plug-in's current directory: its log folder and if-config.xml.
  std::filesystem::create_directories(b.folder + "/log");
  if (::chdir(b.folder.c_str()) != 0) return "cannot enter " + b.folder;
  const std::string config =
      "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<if-config>\n"
      "  <log><loglevel>2</loglevel></log>\n"
      "  <db>\n    <dbname>" + b.database + "</dbname>\n    <username>" + kUser +
      "</username>\n    <password>" + kPassword +
      "</password>\n    <encryptkey></encryptkey>\n  </db>\n"
      "  <KxAppServer>\n    <TuxedoIp>127.0.0.1:" + std::to_string(b.server.port()) +
      "</TuxedoIp>\n    <TuxedoPassword>" + MdServerProcess::kPassword +
      "</TuxedoPassword>\n  </KxAppServer>\n</if-config>\n";
  if (!WriteFile("if-config.xml", config)) return "cannot write if-config.xml";

  // The timing stand-ins first: the plug-in's loads by bare name find them
  // (their sonames), and they load the real libraries by path.  Kept for
  // the process's lifetime.
  platform::LibraryHandle query = platform::LoadLibraryFile(TIMING_QRYDLL_PATH);
  platform::LibraryHandle tuxedo = platform::LoadLibraryFile(TIMING_WTUXWS32_PATH);
  if (query == nullptr || tuxedo == nullptr) return platform::LastLibraryError();
  auto queryTimes = reinterpret_cast<cycle::QueryTimesProc>(
      platform::FindLibrarySymbol(query, "vexaCycleQueryTimes"));
  auto tuxedoTimes = reinterpret_cast<cycle::TuxedoTimesProc>(
      platform::FindLibrarySymbol(tuxedo, "vexaCycleTuxedoTimes"));
  if (queryTimes == nullptr || tuxedoTimes == nullptr) return "a timing stand-in lacks its tally";
  b.query = queryTimes();
  b.tuxedo = tuxedoTimes();

  // The host: openapi, the identity, order, cancel and pricing services.
  PvHostCallbacks callbacks{};
  callbacks.context = &b;
  callbacks.schemaParameter = &SchemaParameter;
  callbacks.writeEventLog = &WriteEventLog;
  if (PvHostAttach(&callbacks) != 0) return "openapi has a host attached already";
  b.attached = true;
  b.services.Register(hostapi::kFunctionComputerIdentity,
                      std::make_unique<host::ComputerIdentityService>(
                          &b.tasks, host::MachineIdentity{"10.20.30.40", "00-1A-2B-3C-4D-5E",
                                                          "1A2B3C4D"}));
  host::BackendSettings trading;
  trading.database = b.database;
  if (!host::RegisterTradingServices(trading, &b.services)) return "the order services";
  host::PricingSettings pricing;
  pricing.database = b.database;
  std::vector<std::string>* failures = &b.failures;
  b.services.Register(hostapi::kFunctionTheoreticalPrice,
                      host::CreateTheoreticalPriceService(
                          host::kPricingSettingsFile,
                          [failures](const std::string& line) {
                            failures->push_back("pricing: " + line);
                          },
                          pricing));
  b.service.reset(new host::HostServiceInterface(&b.services, &b.misuse));
  b.timed.reset(new TimedServiceInterface(b.service.get()));

  b.before_load = SampleMemory();
  if (!b.plugin.Load(PLUGIN_LIBRARY_PATH, &error)) return error;
  b.plugin.on_load(static_cast<void*>(static_cast<hostapi::IServiceInterface*>(b.timed.get())));
  host::TaskRecord record;
  record.handle = kHostHandle;
  record.scheme_id = kSchemeId;
  record.task_name = "T" + std::to_string(kSchemeId);
  record.parameter_document = ParameterDocument();
  if (!b.tasks.Start(record)) return "the task table refused the task";
  const int started = b.plugin.on_start(kHostHandle, kSchemeId, record.task_name.c_str(),
                                        kStartText, &b.handle, 0);
  if (started != 0 || b.handle == nullptr) {
    return "OnStart returned " + std::to_string(started) +
           (b.failures.empty() ? std::string() : ": " + b.failures.front());
  }
  b.after_start = SampleMemory();
  return std::string();
}

void TearDown(Bench& b) {
  if (b.handle != nullptr) b.plugin.on_stop(0, 0, b.handle);
  if (b.plugin.loaded()) b.plugin.on_unload();
  if (b.attached) PvHostDetach();
  if (b.server.running()) b.server.Stop();
  if (!b.folder.empty()) {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(b.folder, ignored);
  }
}

// The tallies of all the services at one moment.
struct ServiceSnapshot {
  std::map<int, cycle::CallTally> host;
  cycle::QueryTimes query;
  cycle::TuxedoTimes tuxedo;
};

ServiceSnapshot Snapshot(const Bench& b) {
  return ServiceSnapshot{b.timed->tallies(), *b.query, *b.tuxedo};
}

double Milliseconds(std::int64_t nanoseconds) { return static_cast<double>(nanoseconds) / 1e6; }

std::int64_t Sum(const cycle::QueryTimes& q) {
  return q.fetch.nanoseconds + q.execute.nanoseconds + q.other.nanoseconds;
}
std::int64_t Sum(const cycle::TuxedoTimes& t) { return t.call.nanoseconds + t.other.nanoseconds; }
std::int64_t Sum(const std::map<int, cycle::CallTally>& host) {
  std::int64_t total = 0;
  for (const auto& entry : host) total += entry.second.nanoseconds;
  return total;
}
std::int64_t HostNs(const std::map<int, cycle::CallTally>& host, int function) {
  auto found = host.find(function);
  return found != host.end() ? found->second.nanoseconds : 0;
}
std::int64_t HostCalls(const std::map<int, cycle::CallTally>& host, int function) {
  auto found = host.find(function);
  return found != host.end() ? found->second.calls : 0;
}

void BM_WholeCycle(benchmark::State& state) {
  Bench& b = Shared();
  const ServiceSnapshot start = Snapshot(b);
  std::int64_t cycleNs = 0, firstNs = 0, lastNs = 0;
  int cycle = 0, cancelCycles = 0, badResults = 0;
  MemorySample early = SampleMemory(), middle = early;
  ServiceSnapshot atEarly = start;
  for (auto _ : state) {
    // One second of the trading day per cycle.
    platform::WriteEnvironmentVariable(kClockVariable,
                                       DatabaseTime(kFirstCycleSeconds + b.cycles_run + cycle));
    const std::int64_t cancelsBefore = HostCalls(b.timed->tallies(),
                                                 hostapi::kFunctionShanghaiCancel);
    const auto began = std::chrono::steady_clock::now();
    const int result = b.plugin.run(0, 0, b.handle);
    const auto ended = std::chrono::steady_clock::now();
    const std::int64_t ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ended - began).count();
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
    cycleNs += ns;
    if (cycle < kEarlyCycle) firstNs += ns;
    if (cycle >= kCycles - kEarlyCycle) lastNs += ns;
    if (result != 0) ++badResults;
    if (HostCalls(b.timed->tallies(), hostapi::kFunctionShanghaiCancel) > cancelsBefore) {
      ++cancelCycles;
    }
    ++cycle;
    if (cycle == kEarlyCycle) {
      early = SampleMemory();
      atEarly = Snapshot(b);
    }
    if (cycle == kMiddleCycle) middle = SampleMemory();
  }
  b.cycles_run += cycle;
  const MemorySample end = SampleMemory();
  const ServiceSnapshot stop = Snapshot(b);
  if (cycle == 0) return;
  if (badResults > 0 || !b.failures.empty()) {
    state.SkipWithError(("cycles failed: " + std::to_string(badResults) + " results, " +
                         (b.failures.empty() ? std::string("no failure entry")
                                             : b.failures.front()))
                            .c_str());
    return;
  }
  const std::int64_t orderCalls = HostCalls(stop.host, hostapi::kFunctionShanghaiOrder) -
                                  HostCalls(start.host, hostapi::kFunctionShanghaiOrder);
  if (orderCalls != cycle) {
    state.SkipWithError(("only " + std::to_string(orderCalls) + " of the cycles ordered").c_str());
    return;
  }

  const double n = cycle;
  const std::int64_t hostNs = Sum(stop.host) - Sum(start.host);
  const std::int64_t dbNs = Sum(stop.query) - Sum(start.query);
  const std::int64_t mdNs = Sum(stop.tuxedo) - Sum(start.tuxedo);
  const std::int64_t servicesNs = hostNs + dbNs + mdNs;
  auto perCycle = [n](std::int64_t ns) { return Milliseconds(ns) / n; };
  auto hostMs = [&](int function) {
    return perCycle(HostNs(stop.host, function) - HostNs(start.host, function));
  };

  state.counters["options"] = optionfetch::kLargeSchemeOptions;
  state.counters["cycle_ms"] = perCycle(cycleNs);
  state.counters["plugin_own_ms"] = perCycle(cycleNs - servicesNs);
  state.counters["services_ms"] = perCycle(servicesNs);
  state.counters["first20_cycle_ms"] = Milliseconds(firstNs) / kEarlyCycle;
  const std::int64_t firstServicesNs = Sum(atEarly.host) - Sum(start.host) +
                                       Sum(atEarly.query) - Sum(start.query) +
                                       Sum(atEarly.tuxedo) - Sum(start.tuxedo);
  state.counters["first20_plugin_own_ms"] = Milliseconds(firstNs - firstServicesNs) / kEarlyCycle;
  state.counters["first20_services_ms"] = Milliseconds(firstServicesNs) / kEarlyCycle;
  state.counters["first20_db_ms"] =
      Milliseconds(Sum(atEarly.query) - Sum(start.query)) / kEarlyCycle;
  state.counters["last20_cycle_ms"] = Milliseconds(lastNs) / kEarlyCycle;
  state.counters["host_invoke_ms"] = perCycle(hostNs);
  state.counters["host_order5000_ms"] = hostMs(hostapi::kFunctionShanghaiOrder);
  state.counters["host_cancel5014_ms"] = hostMs(hostapi::kFunctionShanghaiCancel);
  state.counters["host_price5016_ms"] = hostMs(hostapi::kFunctionTheoreticalPrice);
  state.counters["db_ms"] = perCycle(dbNs);
  state.counters["db_fetch_ms"] = perCycle(stop.query.fetch.nanoseconds - start.query.fetch.nanoseconds);
  state.counters["db_fetch_orders_ms"] =
      perCycle(stop.query.fetch_orders.nanoseconds - start.query.fetch_orders.nanoseconds);
  state.counters["db_execute_ms"] =
      perCycle(stop.query.execute.nanoseconds - start.query.execute.nanoseconds);
  state.counters["db_calls"] = static_cast<double>(stop.query.fetch.calls + stop.query.execute.calls -
                                                   start.query.fetch.calls - start.query.execute.calls) /
                               n;
  state.counters["md_ms"] = perCycle(mdNs);
  state.counters["md_tpcalls"] = static_cast<double>(stop.tuxedo.call.calls - start.tuxedo.call.calls) / n;
  state.counters["cancel_cycles"] = cancelCycles;

  constexpr double kMiB = 1024.0 * 1024.0;
  constexpr double kKiB = 1024.0;
  const MemorySample& load = b.before_load;
  state.counters["rss_before_load_MiB"] = load.resident / kMiB;
  state.counters["rss_after_start_MiB"] = b.after_start.resident / kMiB;
  state.counters["rss_after_cycles_MiB"] = end.resident / kMiB;
  state.counters["rss_plugin_MiB"] = (end.resident - load.resident) / kMiB;
  state.counters["rss_growth_20_200_KiB"] = (end.resident - early.resident) / kKiB;
  auto pluginHeap = [&load](const MemorySample& m) {
    return (m.heap - m.sqlite) - (load.heap - load.sqlite);
  };
  state.counters["plugin_heap_after_start_MiB"] = pluginHeap(b.after_start) / kMiB;
  state.counters["plugin_heap_after_cycles_MiB"] = pluginHeap(end) / kMiB;
  state.counters["plugin_heap_growth_20_200_KiB"] = (pluginHeap(end) - pluginHeap(early)) / kKiB;
  state.counters["plugin_heap_growth_110_200_KiB"] = (pluginHeap(end) - pluginHeap(middle)) / kKiB;
  state.counters["rss_growth_110_200_KiB"] = (end.resident - middle.resident) / kKiB;
  state.counters["sqlite_heap_MiB"] = end.sqlite / kMiB;
}
BENCHMARK(BM_WholeCycle)
    ->Iterations(kCycles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Bench& bench = Shared();
  const std::string error = SetUp(bench);
  if (!error.empty()) {
    std::fprintf(stderr, "CycleBench: %s\n", error.c_str());
    TearDown(bench);
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool misused = bench.misuse.count() > 0;
  if (misused) {
    for (const std::string& what : bench.misuse.descriptions()) {
      std::fprintf(stderr, "CycleBench: host interface misuse: %s\n", what.c_str());
    }
  }
  TearDown(bench);
  return misused ? 1 : 0;
}
