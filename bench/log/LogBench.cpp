// Records per second written to a real file by this system's logger
// (flushed after every record, as its output hook does; spdlog's figures for
// the same records come from SpdlogBench.cpp in the same run), and the cost
// of a DEBUG statement below the threshold.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "log/Logging.h"
#include "log/ProcessLogFile.h"

namespace {

void BM_VexaLogWarnToFile(benchmark::State& state) {
  logbench::BenchDir dir("vexa");
  if (!OpenProcessLogFile(dir.Join("CVexaMakeMarket"))) {
    state.SkipWithError("log file not opened");
    return;
  }
  int qty = 0;
  for (auto _ : state) {
    LOG_WARN << "order sent: fund=" << 1001 << " code=" << logbench::kCode
             << " price=" << 0.1234 << " qty=" << ++qty;
  }
  CloseProcessLogFile();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VexaLogWarnToFile);

int g_bytes_composed = 0;
void CountOnly(const char*, int length) { g_bytes_composed += length; }

// Composing the same record without writing it: what the logger itself
// costs beside the file system.
void BM_VexaLogWarnComposeOnly(benchmark::State& state) {
  SetLogOutput(CountOnly);
  int qty = 0;
  for (auto _ : state) {
    LOG_WARN << "order sent: fund=" << 1001 << " code=" << logbench::kCode
             << " price=" << 0.1234 << " qty=" << ++qty;
  }
  ResetLogHooks();
  benchmark::DoNotOptimize(g_bytes_composed);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VexaLogWarnComposeOnly);

int g_expensive_calls = 0;
int ExpensivePiece() { return ++g_expensive_calls; }

void BM_SuppressedDebug(benchmark::State& state) {
  int saved = GetLogThreshold();
  SetLogThreshold(static_cast<int>(LogLevel::kError));
  for (auto _ : state) {
    // Forces the threshold to be read again on every statement.
    benchmark::ClobberMemory();
    LOG_DEBUG << "never formed " << ExpensivePiece();
  }
  SetLogThreshold(saved);
  if (g_expensive_calls != 0) state.SkipWithError("suppressed piece ran");
}
BENCHMARK(BM_SuppressedDebug);

}  // namespace

BENCHMARK_MAIN();
