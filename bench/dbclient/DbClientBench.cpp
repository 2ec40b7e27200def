// A SELECT through the database client (its lock, the copy of the result
// document, the text given back) against the bare library call, and the
// whole query into a record set, over a seeded demo database.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "common/ResultCodes.h"
#include "dbclient/QryDllBinding.h"
#include "dbclient/QrySQL.h"
#include "dbclient/RecordSetQuery.h"
#include "platform/dynamic_library.h"
#include "platform/file_system.h"
#include "recordset/RecordSet.h"
#include "tradingdb/DemoDay.h"

namespace {

const char kUser[] = "bench_ro";
const char kPassword[] = "Bench#Pass";
// The seeding is given both accounts, but the configuration file names only `kUser`, so the client
// connects as that one.
const char kPrivilegedUser[] = "bench_dba";
const char kPrivilegedPassword[] = "Bench#Dba1";
// Every instrument of the demo day (underlyings and options), five columns.
const char kStatement[] =
    "select vc_inter_code, vc_report_code, c_market_no, en_uplimited_price, "
    "en_downlimited_price from tstockinfo";

// A connected client over a demo database in a fresh temporary folder.
struct Fixture {
  // Each failed step returns early and leaves `ready` false, which the benchmarks turn into a
  // skip. `folder` is stored as soon as the directory exists, so main can remove it even when
  // seeding or connecting fails later.
  Fixture() {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char folder[] = "/tmp/vexa-dbclient-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    this->folder = folder;
    const std::string database = platform::JoinPath(folder, "trading.db");
    const std::string config = platform::JoinPath(folder, "if-config.xml");
    tradingdb::SeedOptions options;
    options.db_path = database;
    options.trading_day = 20260105;
    options.user = kUser;
    options.password = kPassword;
    options.privileged_user = kPrivilegedUser;
    options.privileged_password = kPrivilegedPassword;
    std::string summary;
    if (!tradingdb::SeedDemoDay(options, &summary).ok()) return;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // client is given the path.
    std::ofstream(config) << "<if-config><db><dbname>" << database << "</dbname><username>"
                          << kUser << "</username><password>" << kPassword
                          << "</password><encryptkey></encryptkey></db></if-config>";
    client = new CQrySQL(QRYDLL_LIBRARY_PATH, config);
    if (client->InitImpProcs() != kResultOk || client->Connect() != kResultOk) return;
    // Loads from the same path as the client, because the bare calls pass the client's context
    // number to these functions; it has meaning only within the library instance that issued it.
    library = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
    fetch = reinterpret_cast<FetchSqlProc>(platform::FindLibrarySymbol(library, "fetchSql"));
    release = reinterpret_cast<DeletePProc>(platform::FindLibrarySymbol(library, "deleteP"));
    ready = fetch != nullptr && release != nullptr;
  }

  std::string folder;
  CQrySQL* client = nullptr;
  platform::LibraryHandle library = nullptr;
  FetchSqlProc fetch = nullptr;
  DeletePProc release = nullptr;
  bool ready = false;
};

// The first caller pays for seeding and connecting. Benchmarks call this before their loop, so
// that cost stays out of the measured time.
Fixture& Shared() {
  static Fixture* fixture = new Fixture();
  return *fixture;
}

void BM_FetchBareLibrary(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ready) {
    state.SkipWithError("no database");
    return;
  }
  for (auto _ : state) {
    char* text = nullptr;
    int result = fixture.fetch(fixture.client->context(), kStatement, &text);
    benchmark::DoNotOptimize(result);
    // The text belongs to the library, so it goes back through `deleteP` on each pass, and that
    // release is part of the measured time.
    fixture.release(text);
  }
}
BENCHMARK(BM_FetchBareLibrary);

void BM_FetchThroughClient(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ready) {
    state.SkipWithError("no database");
    return;
  }
  // Declared outside the loop so that the last document's size can be reported afterwards.
  std::string document;
  for (auto _ : state) {
    int result = fixture.client->Fetch(kStatement, &document);
    benchmark::DoNotOptimize(result);
  }
  state.counters["document_bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_FetchThroughClient);

void BM_QueryIntoRecordSet(benchmark::State& state) {
  Fixture& fixture = Shared();
  if (!fixture.ready) {
    state.SkipWithError("no database");
    return;
  }
  for (auto _ : state) {
    // A new set on each pass, so its construction and destruction are timed along with the query.
    CRecordSet set;
    int result = QueryRecordSet(fixture.client, &set, kStatement);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(set.RowCount());
  }
}
BENCHMARK(BM_QueryIntoRecordSet);

}  // namespace

// The benchmarks, then the temporary folder removed.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If a filter selected no benchmark, this call is the one that builds the fixture.
  const std::string folder = Shared().folder;
  if (!folder.empty()) std::filesystem::remove_all(folder);
  return 0;
}
