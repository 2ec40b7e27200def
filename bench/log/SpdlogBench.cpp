// spdlog's synchronous basic file logger writing the records of
// BM_VexaLogWarnToFile: flushed after every record (as this system's output
// hook does) and unflushed.  Compiled with a UTF-8 execution character set,
// which fmt requires.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "BenchSupport.h"

namespace {

void SpdlogToFile(benchmark::State& state, bool flush_each) {
  logbench::BenchDir dir(flush_each ? "spdlog-flushed" : "spdlog-buffered");
  auto logger = spdlog::basic_logger_mt("bench", dir.Join("spdlog.log"));
  // The same fields as this system's records: time, thread, level, message,
  // source.
  logger->set_pattern(
      "%Y-%m-%d %H:%M:%S %5t %-6l%v - ..\\public\\Bench.cpp:42");
  if (flush_each) logger->flush_on(spdlog::level::trace);
  int qty = 0;
  for (auto _ : state) {
    logger->warn("order sent: fund={} code={} price={} qty={}", 1001,
                 logbench::kCode, 0.1234, ++qty);
  }
  logger->flush();
  spdlog::drop("bench");
  state.SetItemsProcessed(state.iterations());
}

void BM_SpdlogWarnToFileFlushEach(benchmark::State& state) {
  SpdlogToFile(state, true);
}
BENCHMARK(BM_SpdlogWarnToFileFlushEach);

void BM_SpdlogWarnToFileUnflushed(benchmark::State& state) {
  SpdlogToFile(state, false);
}
BENCHMARK(BM_SpdlogWarnToFileUnflushed);

}  // namespace
