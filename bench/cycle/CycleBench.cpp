// Whole run cycles of Shanghai schemes of 200, 2,000 and 20,000 options
// (price modifier), each unguarded (BM_WholeCycle/N) and with both guards
// on, the underlying's price from the database (BM_GuardedCycle/N): the
// real plug-in library driven through the host stand-in's own parts (task
// table, service interface and message objects, openapi, the
// computer-identity service), the host's back end for orders, cancels and
// theoretical prices over the schemes' trading database, the query library
// over the same database with its clock fixed on the trading day, and the
// real market-data server quoting the day's instruments over the Tuxedo
// client.  All six schemes are on one trading day in one database (the
// plug-in's database client is one per process); each is started at its
// benchmark's first run.
//
// Each cycle's time is split by timing the entry points of everything the
// plug-in calls:
//   - host code: a timing layer over the host's message objects and reply
//     readers times every call of theirs (declaring, putting, reading);
//   - host services: the same layer times every InvokeService (the back
//     end's work and the host's packet copies, by function number);
//   - database: the timing stand-in of libqrydll.so times every query
//     library call (statement, SQLite, the result document);
//   - market data: the timing stand-in of libwtuxws32.so times every ATMI
//     call (the round trip to the server process and its work included).
// The plug-in's own time is what of Run none of them took: its strategies,
// its record sets, its log and event-log writers.  Each timed call costs
// two clock reads, counted with the callee (host_code_calls says how
// many).  The plug-in's log threshold is INFO, so its DEBUG trace is not
// formed, as on a production desk.
//
// Every cycle orders (order interval 0): a buy and a sale on each option,
// 2 N legs in one request of function 5000.  The cancel interval is one
// second on the plug-in's own (wall) clock; the database clock moves one
// second per cycle (over all schemes, so it never goes back), so each
// cancel pass finds every order placed before the current second live and
// timed out.  The cycles that cancel are counted ("cancel_cycles").  The
// clock is one environment string of the benchmark's own, rewritten in
// place: no allocation per cycle.
//
// Memory: the process's resident set (/proc/self/statm) and the heap in
// use (mallinfo2) before the plug-in is loaded, before and after the
// scheme's OnStart, a tenth into its cycles, halfway and after the last.
// The process also holds the host's back end and the query library, whose
// SQLite allocations are counted apart (sqlite3_memory_used) and taken off
// the heap to give the plug-in's own heap for the scheme
// ("plugin_heap_*": from before its OnStart; the back end's few other
// allocations stay in, so it is an upper bound).  glibc's allocator with
// its default settings.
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

// The option counts of the schemes; scheme N is unguarded, N + 1 guarded.
constexpr int kOptionCounts[] = {200, 2000, 20000};
constexpr int kHandleBase = 100000;
const char kUser[] = "bench_ro";
const char kPassword[] = "Bench#Pass";
// The trading day's moment the first cycle runs at, as seconds of the day
// (optionfetch::kLargeSchemeNow).
constexpr int kFirstCycleSeconds = 10 * 3600 + 30 * 60;

int SchemeIdOf(int options, bool guarded) { return options + (guarded ? 1 : 0); }
int HandleOf(int schemeId) { return kHandleBase + schemeId; }
// Cycles per run: fewer for the largest scheme, whose cycles take about
// ten times as long.
int CyclesOf(int options) { return options >= 20000 ? 20 : 100; }

// Order interval 0 (every cycle), cancel interval 1 s, the scheme's
// Shanghai account; then the maximum spread per price band.
const char kBasicParam[] = "2|0|1|1|A100000001|10001|1|0.0001|0.0001|1|11|1001";
const char kStartText[] =
    "5,0|0.05|0.06|0.07|0.08;1|0.04|0.05|0.06|0.07;2|0.03|0.04|0.05|0.06;"
    "3|0.02|0.03|0.04|0.05;4|0.01|0.02|0.03|0.04;5|0.01|0.01|0.02|0.03";
// Quotes at the best bid and ask, opening, 2 to buy and 3 to sell, the
// guards as told (attribute-escaped).
std::string PriceModify(bool guarded) {
  return std::string(
             "&lt;BuyRefrence&gt;1&lt;/BuyRefrence&gt;&lt;BuyModify&gt;0&lt;/BuyModify&gt;"
             "&lt;BuyAmount&gt;2&lt;/BuyAmount&gt;&lt;BuyDir&gt;1&lt;/BuyDir&gt;"
             "&lt;SaleRefrence&gt;1&lt;/SaleRefrence&gt;&lt;SaleModify&gt;0&lt;/SaleModify&gt;"
             "&lt;SaleAmount&gt;3&lt;/SaleAmount&gt;&lt;SaleDir&gt;1&lt;/SaleDir&gt;"
             "&lt;PreventArbitrage&gt;") +
         (guarded ? "1" : "0") + "&lt;/PreventArbitrage&gt;&lt;PreventExec&gt;0&lt;/PreventExec&gt;";
}

// The database clock's setting, rewritten in place each cycle (putenv
// keeps the string itself).
char g_clockSetting[] = "VEXA_QRYDLL_NOW=2026-12-22 10:30:00";
constexpr std::size_t kClockValueOffset = sizeof("VEXA_QRYDLL_NOW=") - 1;

void SetDatabaseTime(unsigned seconds) {
  std::snprintf(g_clockSetting + kClockValueOffset, sizeof g_clockSetting - kClockValueOffset,
                "2026-12-22 %02u:%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
}

std::string ParameterDocument(int schemeId, bool guarded) {
  return std::string("<?xml version=\"1.0\" encoding=\"GBK\"?>\n<SchemaParameter>\n"
                     "  <ErrorMsg code=\"0\" msg=\"\"/>\n"
                     "  <GENERAL_PARAM L_SCHEMA_ID=\"") +
         std::to_string(schemeId) +
         "\" VC_SCHEMA_NAME=\"做市\" L_STRATEGY_ID=\"2\" L_FUND_ID=\"1\" L_ASSET_ID=\"11\" "
         "L_BASECOMBI_ID=\"1001\" L_ADD_OPERATOR=\"1\" VC_RUNTIME_PERIOD=\"09:30-15:00\"/>\n"
         "  <STRATEGY_PARAM BasicParam=\"" + kBasicParam + "\" PriceModify=\"" +
         PriceModify(guarded) + "\"/>\n</SchemaParameter>\n";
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

// A host reply reader with every call timed into one tally.
class TimedReader final : public hostapi::IReplyReader {
 public:
  explicit TimedReader(cycle::CallTally* tally) : tally_(tally) {}
  void Attach(hostapi::IReplyReader* inner) { inner_ = inner; }

  const char* ReadText(const char* column) override {
    cycle::ScopedTally timed(tally_);
    return inner_->ReadText(column);
  }
  double ReadDouble(const char* column) override {
    cycle::ScopedTally timed(tally_);
    return inner_->ReadDouble(column);
  }
  int ReadInteger(const char* column) override {
    cycle::ScopedTally timed(tally_);
    return inner_->ReadInteger(column);
  }
  int NextRow() override {
    cycle::ScopedTally timed(tally_);
    return inner_->NextRow();
  }
  int AtEnd() override {
    cycle::ScopedTally timed(tally_);
    return inner_->AtEnd();
  }
  int SelectColumn(const char* column) override {
    cycle::ScopedTally timed(tally_);
    return inner_->SelectColumn(column);
  }
  // The plug-in never calls these; the host's own report such a call.
  void reserved0() override { inner_->reserved0(); }
  void reserved1() override { inner_->reserved1(); }
  void reserved2() override { inner_->reserved2(); }
  void reserved3() override { inner_->reserved3(); }
  void reserved4() override { inner_->reserved4(); }
  void reserved5() override { inner_->reserved5(); }
  void reserved6() override { inner_->reserved6(); }
  void reserved7() override { inner_->reserved7(); }
  void reserved8() override { inner_->reserved8(); }
  void reserved9() override { inner_->reserved9(); }
  void reserved11() override { inner_->reserved11(); }
  void reserved12() override { inner_->reserved12(); }
  void reserved13() override { inner_->reserved13(); }
  void reserved15() override { inner_->reserved15(); }
  void reserved17() override { inner_->reserved17(); }
  void reserved18() override { inner_->reserved18(); }
  void reserved19() override { inner_->reserved19(); }
  void reserved22() override { inner_->reserved22(); }
  void reserved23() override { inner_->reserved23(); }
  void reserved24() override { inner_->reserved24(); }
  void reserved25() override { inner_->reserved25(); }
  void reserved26() override { inner_->reserved26(); }
  void reserved27() override { inner_->reserved27(); }

 private:
  cycle::CallTally* const tally_;
  hostapi::IReplyReader* inner_ = nullptr;
};

// A host message object with every call timed into one tally; Destroy
// frees the host's object and this one.
class TimedMessage final : public hostapi::IMessage {
 public:
  TimedMessage(hostapi::IMessage* inner, cycle::CallTally* tally)
      : inner_(inner), tally_(tally), reader_(tally) {}
  hostapi::IMessage* inner() const { return inner_; }

  int Destroy() override {
    int result = 0;
    {
      cycle::ScopedTally timed(tally_);
      result = inner_->Destroy();
    }
    delete this;
    return result;
  }
  int StartRequest() override {
    cycle::ScopedTally timed(tally_);
    return inner_->StartRequest();
  }
  int StartDataset(const char* name, int code) override {
    cycle::ScopedTally timed(tally_);
    return inner_->StartDataset(name, code);
  }
  int DeclareColumn(const char* name, char type, int width, int scale) override {
    cycle::ScopedTally timed(tally_);
    return inner_->DeclareColumn(name, type, width, scale);
  }
  int PutText(const char* value) override {
    cycle::ScopedTally timed(tally_);
    return inner_->PutText(value);
  }
  int PutInteger(int value) override {
    cycle::ScopedTally timed(tally_);
    return inner_->PutInteger(value);
  }
  int PutDouble(double value) override {
    cycle::ScopedTally timed(tally_);
    return inner_->PutDouble(value);
  }
  int FinishRequest() override {
    cycle::ScopedTally timed(tally_);
    return inner_->FinishRequest();
  }
  void* TakeBuffer() override {
    cycle::ScopedTally timed(tally_);
    return inner_->TakeBuffer();
  }
  hostapi::IReplyReader* OpenReply() override {
    cycle::ScopedTally timed(tally_);
    hostapi::IReplyReader* reader = inner_->OpenReply();
    if (reader == nullptr) return nullptr;
    reader_.Attach(reader);
    return &reader_;
  }
  int ReleaseBuffer(void* buffer) override {
    cycle::ScopedTally timed(tally_);
    return inner_->ReleaseBuffer(buffer);
  }
  void reserved0() override { inner_->reserved0(); }
  void reserved1() override { inner_->reserved1(); }
  void reserved3() override { inner_->reserved3(); }
  void reserved10() override { inner_->reserved10(); }
  void reserved11() override { inner_->reserved11(); }
  void reserved14() override { inner_->reserved14(); }
  void reserved15() override { inner_->reserved15(); }
  void reserved16() override { inner_->reserved16(); }
  void reserved17() override { inner_->reserved17(); }

 private:
  ~TimedMessage() = default;

  hostapi::IMessage* const inner_;
  cycle::CallTally* const tally_;
  TimedReader reader_;
};

hostapi::IMessage* Unwrapped(hostapi::IMessage* message) {
  return message != nullptr ? static_cast<TimedMessage*>(message)->inner() : nullptr;
}

// The host's service interface with every InvokeService timed, by
// function number, and its message objects wrapped in TimedMessage.
class TimedServiceInterface final : public hostapi::IServiceInterface {
 public:
  explicit TimedServiceInterface(host::HostServiceInterface* inner) : inner_(inner) {}

  int InvokeService(hostapi::IMessage* request, hostapi::IMessage* reply, int function,
                    int timeoutMs) override {
    cycle::ScopedTally timed(&tallies_[function]);
    return inner_->InvokeService(Unwrapped(request), Unwrapped(reply), function, timeoutMs);
  }
  void reserved1() override { inner_->reserved1(); }
  hostapi::IMessage* NewMessage(int kind) override {
    hostapi::IMessage* message = nullptr;
    {
      cycle::ScopedTally timed(&code_);
      message = inner_->NewMessage(kind);
    }
    return message != nullptr ? new TimedMessage(message, &code_) : nullptr;
  }

  const std::map<int, cycle::CallTally>& tallies() const { return tallies_; }
  // The message objects' and readers' calls.
  const cycle::CallTally& code() const { return code_; }

 private:
  host::HostServiceInterface* const inner_;
  std::map<int, cycle::CallTally> tallies_;
  cycle::CallTally code_;
};

// One scheme of the day and its task.
struct SchemeRun {
  int options = 0;
  bool guarded = false;
  int scheme_id = 0;
  void* handle = nullptr;
  MemorySample before_start, after_start;
  int cycles_run = 0;  // over all runs of its benchmark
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

  MemorySample before_load;
  std::map<int, SchemeRun> schemes;  // by scheme id
  int cycles_run = 0;                // over all schemes: the database clock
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
  std::vector<optionfetch::LargeSchemeShape> shapes;
  for (int options : kOptionCounts) {
    shapes.push_back({SchemeIdOf(options, false), options, SchemeIdOf(options, true)});
  }
  const qrydll::Outcome created = optionfetch::CreateLargeSchemesDatabase(
      b.database, shapes.data(), static_cast<int>(shapes.size()), kUser, kPassword);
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
  SetDatabaseTime(kFirstCycleSeconds);
  if (::putenv(g_clockSetting) != 0) return "cannot set the database clock";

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
  for (int options : kOptionCounts) {
    for (bool guarded : {false, true}) {
      SchemeRun run;
      run.options = options;
      run.guarded = guarded;
      run.scheme_id = SchemeIdOf(options, guarded);
      b.schemes[run.scheme_id] = run;
    }
  }
  return std::string();
}

// Starts the scheme's task unless it runs.  Returns "" or why it failed.
std::string StartScheme(Bench& b, SchemeRun* run) {
  if (run->handle != nullptr) return std::string();
  host::TaskRecord record;
  record.handle = HandleOf(run->scheme_id);
  record.scheme_id = run->scheme_id;
  record.task_name = "T" + std::to_string(run->scheme_id);
  record.parameter_document = ParameterDocument(run->scheme_id, run->guarded);
  if (!b.tasks.Start(record)) return "the task table refused the task";
  run->before_start = SampleMemory();
  const int started = b.plugin.on_start(record.handle, run->scheme_id, record.task_name.c_str(),
                                        kStartText, &run->handle, 0);
  if (started != 0 || run->handle == nullptr) {
    run->handle = nullptr;
    return "OnStart returned " + std::to_string(started) +
           (b.failures.empty() ? std::string() : ": " + b.failures.front());
  }
  run->after_start = SampleMemory();
  return std::string();
}

void TearDown(Bench& b) {
  for (auto& entry : b.schemes) {
    if (entry.second.handle != nullptr) b.plugin.on_stop(0, 0, entry.second.handle);
  }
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
  cycle::CallTally code;
  cycle::QueryTimes query;
  cycle::TuxedoTimes tuxedo;
};

ServiceSnapshot Snapshot(const Bench& b) {
  return ServiceSnapshot{b.timed->tallies(), b.timed->code(), *b.query, *b.tuxedo};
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

// `state.range(0)` options, guarded or not.
void RunCycles(benchmark::State& state, bool guarded) {
  Bench& b = Shared();
  const int options = static_cast<int>(state.range(0));
  SchemeRun& run = b.schemes[SchemeIdOf(options, guarded)];
  const std::string error = StartScheme(b, &run);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int cycles = CyclesOf(options);
  const int earlyCycle = cycles / 10;
  const int middleCycle = cycles / 2;
  const ServiceSnapshot start = Snapshot(b);
  std::int64_t cycleNs = 0, firstNs = 0, lastNs = 0;
  int cycle = 0, cancelCycles = 0, badResults = 0;
  MemorySample early = SampleMemory(), middle = early;
  ServiceSnapshot atEarly = start;
  for (auto _ : state) {
    // One second of the trading day per cycle.
    SetDatabaseTime(static_cast<unsigned>(kFirstCycleSeconds + b.cycles_run));
    ++b.cycles_run;
    const std::int64_t cancelsBefore = HostCalls(b.timed->tallies(),
                                                 hostapi::kFunctionShanghaiCancel);
    const auto began = std::chrono::steady_clock::now();
    const int result = b.plugin.run(0, 0, run.handle);
    const auto ended = std::chrono::steady_clock::now();
    const std::int64_t ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ended - began).count();
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
    cycleNs += ns;
    if (cycle < earlyCycle) firstNs += ns;
    if (cycle >= cycles - earlyCycle) lastNs += ns;
    if (result != 0) ++badResults;
    if (HostCalls(b.timed->tallies(), hostapi::kFunctionShanghaiCancel) > cancelsBefore) {
      ++cancelCycles;
    }
    ++cycle;
    if (cycle == earlyCycle) {
      early = SampleMemory();
      atEarly = Snapshot(b);
    }
    if (cycle == middleCycle) middle = SampleMemory();
  }
  run.cycles_run += cycle;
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
  const std::int64_t codeNs = stop.code.nanoseconds - start.code.nanoseconds;
  const std::int64_t dbNs = Sum(stop.query) - Sum(start.query);
  const std::int64_t mdNs = Sum(stop.tuxedo) - Sum(start.tuxedo);
  const std::int64_t calledNs = hostNs + codeNs + dbNs + mdNs;
  auto perCycle = [n](std::int64_t ns) { return Milliseconds(ns) / n; };
  auto hostMs = [&](int function) {
    return perCycle(HostNs(stop.host, function) - HostNs(start.host, function));
  };

  state.counters["options"] = options;
  state.counters["guarded"] = guarded ? 1 : 0;
  state.counters["cycle_ms"] = perCycle(cycleNs);
  state.counters["plugin_own_ms"] = perCycle(cycleNs - calledNs);
  state.counters["host_code_ms"] = perCycle(codeNs);
  state.counters["host_code_calls"] =
      static_cast<double>(stop.code.calls - start.code.calls) / n;
  state.counters["host_invoke_ms"] = perCycle(hostNs);
  state.counters["host_order5000_ms"] = hostMs(hostapi::kFunctionShanghaiOrder);
  state.counters["host_cancel5014_ms"] = hostMs(hostapi::kFunctionShanghaiCancel);
  state.counters["host_price5016_ms"] = hostMs(hostapi::kFunctionTheoreticalPrice);
  const std::int64_t firstCalledNs = Sum(atEarly.host) - Sum(start.host) +
                                     (atEarly.code.nanoseconds - start.code.nanoseconds) +
                                     Sum(atEarly.query) - Sum(start.query) +
                                     Sum(atEarly.tuxedo) - Sum(start.tuxedo);
  if (earlyCycle > 0) {
    state.counters["first_cycles_ms"] = Milliseconds(firstNs) / earlyCycle;
    state.counters["first_cycles_plugin_own_ms"] =
        Milliseconds(firstNs - firstCalledNs) / earlyCycle;
    state.counters["last_cycles_ms"] = Milliseconds(lastNs) / earlyCycle;
  }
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
  state.counters["rss_after_cycles_MiB"] = end.resident / kMiB;
  state.counters["rss_growth_tenth_end_KiB"] = (end.resident - early.resident) / kKiB;
  state.counters["rss_growth_half_end_KiB"] = (end.resident - middle.resident) / kKiB;
  const MemorySample& base = run.before_start;
  auto pluginHeap = [&base](const MemorySample& m) {
    return (m.heap - m.sqlite) - (base.heap - base.sqlite);
  };
  state.counters["plugin_heap_after_start_MiB"] = pluginHeap(run.after_start) / kMiB;
  state.counters["plugin_heap_after_cycles_MiB"] = pluginHeap(end) / kMiB;
  state.counters["plugin_heap_growth_tenth_end_KiB"] = (pluginHeap(end) - pluginHeap(early)) / kKiB;
  state.counters["plugin_heap_growth_half_end_KiB"] = (pluginHeap(end) - pluginHeap(middle)) / kKiB;
  state.counters["sqlite_heap_MiB"] = end.sqlite / kMiB;
}

void BM_WholeCycle(benchmark::State& state) { RunCycles(state, false); }
void BM_GuardedCycle(benchmark::State& state) { RunCycles(state, true); }

void CycleCounts(benchmark::internal::Benchmark* bench) {
  bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WholeCycle)->Apply(CycleCounts)->Arg(200)->Iterations(CyclesOf(200));
BENCHMARK(BM_WholeCycle)->Apply(CycleCounts)->Arg(2000)->Iterations(CyclesOf(2000));
BENCHMARK(BM_WholeCycle)->Apply(CycleCounts)->Arg(20000)->Iterations(CyclesOf(20000));
BENCHMARK(BM_GuardedCycle)->Apply(CycleCounts)->Arg(200)->Iterations(CyclesOf(200));
BENCHMARK(BM_GuardedCycle)->Apply(CycleCounts)->Arg(2000)->Iterations(CyclesOf(2000));
BENCHMARK(BM_GuardedCycle)->Apply(CycleCounts)->Arg(20000)->Iterations(CyclesOf(20000));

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
