// Speed of the query library on the demo day: the rewrite of a trading
// statement, a whole fetch of a scheme's options into a document, and the
// cancel selection of the time-out statement on a fresh day and on a day
// that has accumulated a day's orders.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qrydll/DialectRewriter.h"
#include "platform/environment.h"
#include "qrydll/DatabaseClock.h"
#include "qrydll/Session.h"
#include "standins/tradingdb/CatalogueStatements.h"
#include "tradingdb/DemoDay.h"

namespace {

// Adds the orders of a day to the demo day's file (below).
bool AddOrders(const std::string& path, int finished);
// The clock of the cancel selection: mid-afternoon, 30 s revoke interval.
const char kCancelNow[] = "2026-12-22 14:30:00";

// A seeded demo day in the temporary folder, removed at the end.  Given a
// number of finished orders, the day also holds them and the live orders
// of the cancel selection (AddOrders), and the clock stands at kCancelNow.
class DemoDatabase {
 public:
  explicit DemoDatabase(int finished_orders = -1)
      : path_((std::filesystem::temp_directory_path() / "vexa-qrydll-bench.db").string()),
        with_orders_(finished_orders >= 0) {
    if (with_orders_) platform::WriteEnvironmentVariable(qrydll::kNowVariable, kCancelNow);
    tradingdb::SeedOptions options;
    options.db_path = path_;
    options.trading_day = 20261222;
    options.user = "bench";
    options.password = "Bench#1";
    options.replace = true;
    std::string summary;
    ok_ = tradingdb::SeedDemoDay(options, &summary).ok() &&
          (!with_orders_ || AddOrders(path_, finished_orders)) &&
          qrydll::Session::Open(path_, options.user, options.password, &session_).ok();
  }
  ~DemoDatabase() {
    session_.reset();
    if (with_orders_) platform::RemoveEnvironmentVariable(qrydll::kNowVariable);
    std::remove(path_.c_str());
  }
  bool ok() const { return ok_; }
  qrydll::Session& session() { return *session_; }
  double FileMiB() const {
    std::error_code error;
    return static_cast<double>(std::filesystem::file_size(path_, error)) / (1024.0 * 1024.0);
  }

 private:
  std::string path_;
  bool with_orders_;
  std::unique_ptr<qrydll::Session> session_;
  bool ok_ = false;
};

// Fetches `statement` once per iteration; a failure ends the benchmark.
void FetchEachIteration(benchmark::State& state, qrydll::Session* session,
                        const std::string& statement) {
  for (auto _ : state) {
    std::string document;
    qrydll::Outcome outcome = session->Fetch(statement, 0, &document);
    if (!outcome.ok()) {
      state.SkipWithError(outcome.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(document);
  }
}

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
  DemoDatabase db;
  if (!db.ok()) {
    state.SkipWithError("the demo day could not be seeded");
    return;
  }
  const std::string statement =
      catalogue::FillStatement(catalogue::kGetOptionInfo, {{"{scheme}", "102"}});
  FetchEachIteration(state, &db.session(), statement);
}
BENCHMARK(BM_FetchSchemeOptions)->Unit(benchmark::kMicrosecond);

// The demo day's Shenzhen ratio-modifier scheme and its combination.
constexpr int kCancelScheme = 202;
constexpr int kCancelMarket = 2;
constexpr int kLiveOrders = 40;

// Adds `finished` filled or cancelled orders spread over the morning and
// `kLiveOrders` reported ones of the last minute to the scheme's
// combination, as a cycle finds them.  Every live order is past the revoke
// interval, so each selection returns kLiveOrders rows.
bool AddOrders(const std::string& path, int finished) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  std::vector<std::string> options;
  sqlite3_stmt* statement = nullptr;
  bool ok = sqlite3_prepare_v2(db,
                               "select vc_inter_code from tcl_optstkschemadetail "
                               "where l_schema_id = ?",
                               -1, &statement, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_bind_int(statement, 1, kCancelScheme);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      options.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
  }
  sqlite3_finalize(statement);
  ok = ok && !options.empty() &&
       sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db,
                          "insert into tentrusts (l_date, l_entrust_time, vc_inter_code, "
                          "vc_report_code, c_market_no, l_basecombi_id, c_entrust_direction, "
                          "en_entrust_price, l_entrust_amount, c_entrust_status, l_schema_id) "
                          "values (20261222, ?, ?, ?, ?, ?, 'V', 0.1, 1, ?, ?)",
                          -1, &statement, nullptr) == SQLITE_OK;
  const char market[] = {static_cast<char>('0' + kCancelMarket), '\0'};
  for (int i = 0; ok && i < finished + kLiveOrders; ++i) {
    const bool live = i >= finished;
    // Finished orders from 09:30:00 over the morning; live ones at 14:29:00.
    const int second = live ? 14 * 3600 + 29 * 60 : 9 * 3600 + 30 * 60 + i % 7200;
    const int hhmmss = second / 3600 * 10000 + second % 3600 / 60 * 100 + second % 60;
    const std::string& option = options[static_cast<std::size_t>(i) % options.size()];
    sqlite3_bind_int(statement, 1, hhmmss);
    sqlite3_bind_text(statement, 2, option.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, option.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 4, market, -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 5, tradingdb::DemoCombiId(kCancelMarket));
    sqlite3_bind_text(statement, 6, live ? "4" : (i % 3 == 0 ? "7" : "9"), -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 7, kCancelScheme);
    ok = sqlite3_step(statement) == SQLITE_DONE && sqlite3_reset(statement) == SQLITE_OK;
  }
  sqlite3_finalize(statement);
  ok = ok && sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The Shenzhen time-out statement as a cycle sends it, on a day holding
// state.range(0) finished orders of the combination besides the live ones.
void BM_CancelSelection(benchmark::State& state) {
  DemoDatabase day(static_cast<int>(state.range(0)));
  if (!day.ok()) {
    state.SkipWithError("the day's orders could not be written");
    return;
  }
  const std::string statement = catalogue::FillStatement(
      catalogue::kGetSzOutTimeRecord,
      {{"{interval}", "30"},
       {"{combi}", std::to_string(tradingdb::DemoCombiId(kCancelMarket))},
       {"{scheme}", std::to_string(kCancelScheme)}});
  FetchEachIteration(state, &day.session(), statement);
  // The selection must find exactly the live orders, or it measured
  // something else.
  std::string document;
  day.session().Fetch(statement, 0, &document);
  int rows = 0;
  for (std::size_t at = document.find("<ROW "); at != std::string::npos;
       at = document.find("<ROW ", at + 1)) {
    ++rows;
  }
  if (rows != kLiveOrders) state.SkipWithError("the selection did not find the live orders");
  state.counters["orders"] = static_cast<double>(state.range(0) + kLiveOrders);
}
BENCHMARK(BM_CancelSelection)->Arg(0)->Arg(350000)->Unit(benchmark::kMicrosecond);

// The memory SQLite holds in the process for the connection after a
// statement that reads every order of the day (the worst a statement can
// do to the page cache), next to the size of the database file: the cache
// stops at its bound however large the day grows.
void BM_DayScanMemory(benchmark::State& state) {
  DemoDatabase day(static_cast<int>(state.range(0)));
  if (!day.ok()) {
    state.SkipWithError("the day's orders could not be written");
    return;
  }
  const std::string statement =
      "select count(*) from tentrusts t where t.l_entrust_amount > 0";
  FetchEachIteration(state, &day.session(), statement);
  state.counters["sqlite_KiB"] = static_cast<double>(sqlite3_memory_used()) / 1024.0;
  state.counters["file_MiB"] = day.FileMiB();
}
BENCHMARK(BM_DayScanMemory)->Arg(0)->Arg(350000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
