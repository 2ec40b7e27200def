// Speed of the query library on the demo day: the rewrite of a trading
// statement, and a whole fetch of a scheme's options into a document.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "qrydll/DialectRewriter.h"
#include "qrydll/Session.h"
#include "standins/tradingdb/CatalogueStatements.h"
#include "tradingdb/DemoDay.h"

namespace {

// A seeded demo day in the temporary folder, removed at the end.
class DemoDatabase {
 public:
  // Seeding comes first because && opens the session only on a day that was seeded. If either step
  // fails, ok_ is false and callers must not use session().
  DemoDatabase()
      : path_((std::filesystem::temp_directory_path() / "vexa-qrydll-bench.db").string()) {
    tradingdb::SeedOptions options;
    options.db_path = path_;
    options.trading_day = 20261222;
    options.user = "bench";
    options.password = "Bench#1";
    options.replace = true;
    std::string summary;
    ok_ = tradingdb::SeedDemoDay(options, &summary).ok() &&
          qrydll::Session::Open(path_, options.user, options.password, &session_).ok();
  }
  ~DemoDatabase() {
    // The session goes before its file is deleted. Left to the member destructors, it would still
    // be open at the remove, since they run after this body.
    session_.reset();
    std::remove(path_.c_str());
  }
  bool ok() const { return ok_; }
  qrydll::Session& session() { return *session_; }

 private:
  std::string path_;
  std::unique_ptr<qrydll::Session> session_;
  bool ok_ = false;
};

void BM_RewriteTimeOutStatement(benchmark::State& state) {
  // Filled once ahead of the loop, so only the rewrite is timed.
  const std::string statement = catalogue::FillStatement(
      catalogue::kGetSzOutTimeRecord, {{"{interval}", "30"}, {"{combi}", "1002"}, {"{scheme}", "202"}});
  for (auto _ : state) {
    // A new string each pass makes the rewrite start from empty output, and its allocation counts
    // in the time.
    std::string sqlite;
    benchmark::DoNotOptimize(qrydll::RewriteOracleStatement(statement, &sqlite));
    benchmark::DoNotOptimize(sqlite);
  }
}
BENCHMARK(BM_RewriteTimeOutStatement);

void BM_FetchSchemeOptions(benchmark::State& state) {
  // Seeding and login happen before the loop and stay out of the figure.
  DemoDatabase db;
  if (!db.ok()) {
    state.SkipWithError("the demo day could not be seeded");
    return;
  }
  const std::string statement =
      catalogue::FillStatement(catalogue::kGetOptionInfo, {{"{scheme}", "102"}});
  for (auto _ : state) {
    std::string document;
    qrydll::Outcome outcome = db.session().Fetch(statement, 0, &document);
    if (!outcome.ok()) {
      state.SkipWithError(outcome.message.c_str());
      // SkipWithError does not end the loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(BM_FetchSchemeOptions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
