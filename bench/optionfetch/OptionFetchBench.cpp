// The option list of a 2,000-option scheme, as a strategy reads it on every
// cycle: the query library's answer to SQL_GetOptionInfo (libqrydll.so
// loaded by name, fetchSql and deleteP), LoadFromXml of that document, and a
// bare RapidXML parse of the same text (private copy and document included,
// as LoadFromXml needs them too).  The goal is decoding within twice the
// bare parse; BM_DecodeOverBareParse times the two alternately and gives the
// ratio as its counter "decode_over_parse".
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include "LargeScheme.h"
#include "common/ResultCodes.h"
#include "log/Logging.h"
#include "platform/dynamic_library.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "qrydll/QryDllApi.h"
#include "recordset/RecordSet.h"
#include "sql/SQLDefine.h"

namespace {

using ConnectDbProc = decltype(&connectDb);
using FetchSqlProc = decltype(&fetchSql);
using DeletePProc = decltype(&deleteP);
using DisConnectDbProc = decltype(&disConnectDb);

const char kSchemeId[] = "101";
const char kUser[] = "bench_ro";
const char kPassword[] = "Bench#Pass";
const char kClockVariable[] = "VEXA_QRYDLL_NOW";

void DiscardLogRecord(const char*, int) {}

// The database, the loaded library with an open context, the statement and
// the document it answers.
struct Fixture {
  std::string folder;
  platform::LibraryHandle library = nullptr;
  FetchSqlProc fetch = nullptr;
  DeletePProc release = nullptr;
  DisConnectDbProc disconnect = nullptr;
  int context = -1;
  std::string statement;
  std::string document;
};

Fixture& Shared() {
  static Fixture* fixture = new Fixture();
  return *fixture;
}

// The answer of the library to the statement, or false with the reason.
bool FetchDocument(Fixture& fixture, std::string* document, std::string* error) {
  char* text = nullptr;
  const int result = fixture.fetch(fixture.context, fixture.statement.c_str(), &text);
  if (result != 0) {
    *error = "fetchSql returned " + std::to_string(result) + ": " + (text != nullptr ? text : "");
  } else if (text == nullptr) {
    *error = "fetchSql gave no document";
  } else {
    document->assign(text);
  }
  fixture.release(text);
  return result == 0 && text != nullptr;
}

// A bare in-place parse of a copy of `document` with the default flags.
const rapidxml::xml_node<char>* BareParse(const std::string& document,
                                          std::unique_ptr<char[]>* copy,
                                          std::unique_ptr<rapidxml::xml_document<char>>* parsed) {
  copy->reset(new char[document.size() + 1]);
  std::memcpy(copy->get(), document.c_str(), document.size() + 1);
  parsed->reset(new rapidxml::xml_document<char>());
  (*parsed)->parse<0>(copy->get());
  return (*parsed)->first_node();
}

// Checks the decoded option list: every option of the scheme once, 1,000
// calls and 1,000 puts, each month type 1 to 4 on a quarter of them.
std::string CheckOptionList(CRecordSet& set) {
  const unsigned expected = static_cast<unsigned>(optionfetch::kLargeSchemeOptions);
  if (set.RowCount() != expected) {
    return "the option statement selects " + std::to_string(set.RowCount()) + " rows, not " +
           std::to_string(expected);
  }
  if (set.ColumnCount() != 9) return "the option list has " + std::to_string(set.ColumnCount()) + " columns";
  std::set<std::string> codes;
  std::map<std::string, int> warrantTypes;
  std::map<std::string, int> monthTypes;
  for (; set.IsValidRow(); set.Next()) {
    codes.insert(CRecordSet::AsString(set.FieldByName("vc_inter_code")));
    ++warrantTypes[CRecordSet::AsString(set.FieldByName("c_warrant_type"))];
    ++monthTypes[CRecordSet::AsString(set.FieldByName("c_month_type"))];
  }
  const int half = optionfetch::kLargeSchemeOptions / 2;
  const int quarter = optionfetch::kLargeSchemeOptions / optionfetch::kLargeSchemeMonths;
  if (codes.size() != expected) return "the option list repeats options";
  if (warrantTypes != std::map<std::string, int>{{"1", half}, {"2", half}}) {
    return "the option list is not 1,000 call/put pairs";
  }
  if (monthTypes != std::map<std::string, int>{{"1", quarter}, {"2", quarter}, {"3", quarter},
                                               {"4", quarter}}) {
    return "the option list's month types are not 1 to 4 on a quarter each";
  }
  return std::string();
}

// Builds the database in a fresh temporary folder, connects through the
// loaded library, fetches the option list once and checks it.
std::string SetUp(Fixture& fixture) {
  char folder[] = "/tmp/vexa-optionfetch-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return "no temporary folder";
  fixture.folder = folder;
  const std::string database = platform::JoinPath(folder, "trading.db");
  const qrydll::Outcome created =
      optionfetch::CreateLargeSchemeDatabase(database, std::atoi(kSchemeId), kUser, kPassword);
  if (!created.ok()) return "the database could not be made: " + created.message;
  if (!platform::WriteEnvironmentVariable(kClockVariable, optionfetch::kLargeSchemeNow)) {
    return std::string("cannot set ") + kClockVariable;
  }

  fixture.library = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
  if (fixture.library == nullptr) return platform::LastLibraryError();
  auto connect =
      reinterpret_cast<ConnectDbProc>(platform::FindLibrarySymbol(fixture.library, "connectDb"));
  fixture.fetch = reinterpret_cast<FetchSqlProc>(platform::FindLibrarySymbol(fixture.library, "fetchSql"));
  fixture.release = reinterpret_cast<DeletePProc>(platform::FindLibrarySymbol(fixture.library, "deleteP"));
  fixture.disconnect =
      reinterpret_cast<DisConnectDbProc>(platform::FindLibrarySymbol(fixture.library, "disConnectDb"));
  if (connect == nullptr || fixture.fetch == nullptr || fixture.release == nullptr ||
      fixture.disconnect == nullptr) {
    return "the query library lacks an entry point";
  }
  char error[512] = "";
  fixture.context = connect(database.c_str(), kUser, kPassword, error, sizeof error);
  if (fixture.context < 0) return std::string("connectDb: ") + error;

  // The builder traces the statement at DEBUG; the benchmark's output
  // stays clean.
  SetLogOutput(DiscardLogRecord);
  if (!CSQLDefine::SQL_GetOptionInfo(kSchemeId, &fixture.statement)) {
    return "SQL_GetOptionInfo built nothing";
  }
  std::string why;
  if (!FetchDocument(fixture, &fixture.document, &why)) return why;

  CRecordSet set;
  if (set.LoadFromXml(fixture.document.c_str()) != kResultOk) {
    return "LoadFromXml failed: " + set.LastError();
  }
  const std::string wrong = CheckOptionList(set);
  if (!wrong.empty()) return wrong;
  try {
    std::unique_ptr<char[]> copy;
    std::unique_ptr<rapidxml::xml_document<char>> parsed;
    if (BareParse(fixture.document, &copy, &parsed) == nullptr) return "the document has no root";
  } catch (const rapidxml::parse_error& e) {
    return std::string("RapidXML: ") + e.what();
  }
  return std::string();
}

void TearDown(Fixture& fixture) {
  if (fixture.context >= 0) fixture.disconnect(fixture.context);
  if (fixture.library != nullptr) platform::UnloadLibrary(fixture.library);
  if (!fixture.folder.empty()) std::filesystem::remove_all(fixture.folder);
}

void BM_FetchOptionInfo(benchmark::State& state) {
  Fixture& fixture = Shared();
  const char* statement = fixture.statement.c_str();
  for (auto _ : state) {
    char* text = nullptr;
    const int result = fixture.fetch(fixture.context, statement, &text);
    benchmark::DoNotOptimize(text);
    fixture.release(text);
    if (result != 0) {
      state.SkipWithError("fetchSql failed");
      break;
    }
  }
  state.counters["rows"] = optionfetch::kLargeSchemeOptions;
  state.counters["document_bytes"] = static_cast<double>(fixture.document.size());
}
BENCHMARK(BM_FetchOptionInfo)->Unit(benchmark::kMicrosecond);

void BM_BareRapidXmlParse(benchmark::State& state) {
  const std::string& document = Shared().document;
  for (auto _ : state) {
    std::unique_ptr<char[]> copy;
    std::unique_ptr<rapidxml::xml_document<char>> parsed;
    benchmark::DoNotOptimize(BareParse(document, &copy, &parsed));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_BareRapidXmlParse)->Unit(benchmark::kMicrosecond);

void BM_LoadFromXml(benchmark::State& state) {
  const std::string& document = Shared().document;
  for (auto _ : state) {
    CRecordSet set;
    benchmark::DoNotOptimize(set.LoadFromXml(document.c_str()));
    benchmark::DoNotOptimize(set.RowCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_LoadFromXml)->Unit(benchmark::kMicrosecond);

// The two of them in turn within each iteration (the order swapped every
// time), so that both see the same machine state; the iteration's time is
// their sum.
void BM_DecodeOverBareParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& document = Shared().document;
  double parseSeconds = 0;
  double decodeSeconds = 0;
  bool parseFirst = true;
  for (auto _ : state) {
    double seconds[2] = {0, 0};  // parse, decode
    for (int step = 0; step < 2; ++step) {
      const bool parse = (step == 0) == parseFirst;
      const Clock::time_point start = Clock::now();
      if (parse) {
        std::unique_ptr<char[]> copy;
        std::unique_ptr<rapidxml::xml_document<char>> parsed;
        benchmark::DoNotOptimize(BareParse(document, &copy, &parsed));
      } else {
        CRecordSet set;
        benchmark::DoNotOptimize(set.LoadFromXml(document.c_str()));
        benchmark::DoNotOptimize(set.RowCount());
      }
      seconds[parse ? 0 : 1] = std::chrono::duration<double>(Clock::now() - start).count();
    }
    parseFirst = !parseFirst;
    parseSeconds += seconds[0];
    decodeSeconds += seconds[1];
    state.SetIterationTime(seconds[0] + seconds[1]);
  }
  state.counters["parse_us"] =
      benchmark::Counter(parseSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["decode_us"] =
      benchmark::Counter(decodeSeconds * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["decode_over_parse"] = parseSeconds > 0 ? decodeSeconds / parseSeconds : 0;
}
BENCHMARK(BM_DecodeOverBareParse)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The set-up, checked once (a failed one ends the program with 1), the
// benchmarks, then the library closed and the temporary folder removed.
//
// A host keeps its heap between cycles.  glibc by default maps blocks of
// this size afresh and trims the heap after each decode, so every iteration
// would fault in its 1-2 MB of new pages and both the parse and the decode
// would be timed mostly in the kernel; the heap is kept instead.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Fixture& fixture = Shared();
  const std::string error = SetUp(fixture);
  if (!error.empty()) {
    std::fprintf(stderr, "OptionFetchBench: %s\n", error.c_str());
    TearDown(fixture);
    return 1;
  }
  benchmark::AddCustomContext("options", std::to_string(optionfetch::kLargeSchemeOptions));
  benchmark::AddCustomContext("document_bytes", std::to_string(fixture.document.size()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TearDown(fixture);
  return 0;
}
