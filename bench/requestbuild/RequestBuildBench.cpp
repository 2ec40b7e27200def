// One full Shanghai order request for N options (200, 2,000 and 20,000;
// N / 2 call/put pairs, parity and box guards on) from market information
// already loaded: the price modifier's list building, pricing, directions
// and guards, then the packing of the 2 N orders into a host message object
// (its release, the caller's, is not timed).  GuardedRequestBuild/N at the
// INFO threshold; at DEBUG with the records written to a real log file
// (200 and 2,000 only: the box guard traces every combination of two
// pairs, 10^8 records at 20,000); the same build without the guards; the
// packing step alone; and the guards alone, with the box guard by itself.
// The default allocator throughout.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchScheme.h"
#include "log/Logging.h"
#include "log/ProcessLogFile.h"

namespace {

// A folder of its own under the system's temporary folder with the "log"
// folder the log file goes into, removed again.
class LogDir {
 public:
  LogDir()
      : path_(std::filesystem::temp_directory_path() /
              ("vexa-requestbuild-bench." + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "log");
  }
  ~LogDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  LogDir(const LogDir&) = delete;
  LogDir& operator=(const LogDir&) = delete;
  std::string Basename() const { return (path_ / "log" / "CVexaMakeMarket").string(); }

 private:
  std::filesystem::path path_;
};

void Release(hostapi::IMessage* message) {
  message->ReleaseBuffer(message->TakeBuffer());
  message->Destroy();
}

// Builds the request `state` times at `threshold`, the log going to a real
// file; `guards` switches the parity and box guards.
void RunFullBuild(benchmark::State& state, LogLevel threshold, bool guards) {
  requestbench::BenchScheme scheme(static_cast<int>(state.range(0)));
  if (!scheme.ok()) {
    state.SkipWithError("pricing service not registered");
    return;
  }
  if (!guards) scheme.strategy().param().PreventArbitrage = 0;
  LogDir dir;
  if (!OpenProcessLogFile(dir.Basename())) {
    state.SkipWithError("log file not opened");
    return;
  }
  const int saved = GetLogThreshold();
  SetLogThreshold(static_cast<int>(threshold));
  CPriceModify& strategy = scheme.strategy();
  int failures = 0;
  for (auto _ : state) {
    hostapi::IMessage* request = scheme.service()->NewMessage(hostapi::kPluginMessageKind);
    if (strategy.PrepareEntrustList() != 0 || strategy.PackShEntrust(request) != 0) ++failures;
    // Sending and releasing the request are the caller's (the stand-in's
    // TakeBuffer prints the whole packet).
    state.PauseTiming();
    Release(request);
    state.ResumeTiming();
  }
  SetLogThreshold(saved);
  CloseProcessLogFile();
  if (failures != 0) state.SkipWithError("a build failed");
  const size_t pairs = guards ? static_cast<size_t>(scheme.pairs()) : 0;
  if (strategy.sh_entrust().size() != static_cast<size_t>(scheme.options()) ||
      strategy.call_put().size() != pairs) {
    state.SkipWithError("the scheme is not N / 2 guarded pairs");
  }
  if (scheme.created() != scheme.destroyed() || scheme.misuse() != 0) {
    state.SkipWithError("message objects leaked or misused");
  }
  state.counters["orders"] = static_cast<double>(2 * strategy.sh_entrust().size());
}

// The option counts of the scheme.
void OptionCounts(benchmark::internal::Benchmark* bench) {
  bench->Arg(200)->Arg(2000)->Arg(20000);
}

void GuardedRequestBuild(benchmark::State& state) { RunFullBuild(state, LogLevel::kInfo, true); }
BENCHMARK(GuardedRequestBuild)->Apply(OptionCounts)->Unit(benchmark::kMillisecond);

void BM_FullBuildDebug(benchmark::State& state) { RunFullBuild(state, LogLevel::kDebug, true); }
BENCHMARK(BM_FullBuildDebug)
    ->Arg(200)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same build without the guards: what the guards cost.
void UnguardedRequestBuild(benchmark::State& state) {
  RunFullBuild(state, LogLevel::kInfo, false);
}
BENCHMARK(UnguardedRequestBuild)->Apply(OptionCounts)->Unit(benchmark::kMillisecond);

// The packing step alone, on the guarded lists of one build.
void BM_PackOnly(benchmark::State& state) {
  requestbench::BenchScheme scheme(static_cast<int>(state.range(0)));
  const int saved = GetLogThreshold();
  SetLogThreshold(static_cast<int>(LogLevel::kInfo));
  CPriceModify& strategy = scheme.strategy();
  if (!scheme.ok() || strategy.PrepareEntrustList() != 0) {
    SetLogThreshold(saved);
    state.SkipWithError("lists not built");
    return;
  }
  for (auto _ : state) {
    hostapi::IMessage* request = scheme.service()->NewMessage(hostapi::kPluginMessageKind);
    benchmark::DoNotOptimize(strategy.PackShEntrust(request));
    state.PauseTiming();
    Release(request);
    state.ResumeTiming();
  }
  SetLogThreshold(saved);
}
BENCHMARK(BM_PackOnly)->Apply(OptionCounts)->Unit(benchmark::kMillisecond);

// The guards alone at INFO, on the priced lists of one build (without the
// guards), restored before every run: the pairing, both guards with their
// revalidations, and then the box guard by itself.
void RunGuards(benchmark::State& state, bool boxOnly) {
  requestbench::BenchScheme scheme(static_cast<int>(state.range(0)));
  const int saved = GetLogThreshold();
  SetLogThreshold(static_cast<int>(LogLevel::kInfo));
  CPriceModify& strategy = scheme.strategy();
  strategy.param().PreventArbitrage = 0;
  if (!scheme.ok() || strategy.PrepareEntrustList() != 0) {
    SetLogThreshold(saved);
    state.SkipWithError("lists not built");
    return;
  }
  const EntrustInfoMap priced = strategy.sh_entrust();
  strategy.MatchCallToPutList();
  for (auto _ : state) {
    state.PauseTiming();
    strategy.sh_entrust() = priced;
    state.ResumeTiming();
    if (boxOnly) {
      strategy.PreventBoxtypeArbitrage(strategy.sh_entrust());
    } else {
      strategy.MatchCallToPutList();
      strategy.GuardArbitrage();
    }
  }
  SetLogThreshold(saved);
  if (strategy.call_put().size() != static_cast<size_t>(scheme.pairs())) {
    state.SkipWithError("the scheme is not N / 2 pairs");
  }
}

void BM_GuardsOnly(benchmark::State& state) { RunGuards(state, false); }
BENCHMARK(BM_GuardsOnly)->Apply(OptionCounts)->Unit(benchmark::kMillisecond);

void BM_BoxGuardOnly(benchmark::State& state) { RunGuards(state, true); }
BENCHMARK(BM_BoxGuardOnly)->Apply(OptionCounts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
