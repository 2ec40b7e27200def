// The report of a whole trading day: the synthetic journal of
// SyntheticDay.h (60 options, one scheme per exchange) for 1, 2 and 4
// hours of trading, the report made from it as `vexa-simulator report`
// makes it: the journal read, every measure, report.html and the CSV
// files formed (not written).  Linear cost shows as a time per event that
// stays the same from 1 to 4 hours ("ns_per_event").
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include "SyntheticDay.h"
#include "report/Obligations.h"
#include "report/ReportCsv.h"
#include "report/ReportHtml.h"
#include "report/RunJournal.h"
#include "report/RunReport.h"
#include "report/SchemeRules.h"

namespace {

struct Day {
  std::string path;
  benchreport::DaySize size;
};

// Writes the day for a given length once per process and hands out the stored entry afterwards, so
// benchmarks with the same argument share one file. The reference stays valid when other lengths
// are added, because std::map does not move its elements. A failed write aborts the program, so
// callers need no check.
const Day& DayOf(int minutes) {
  static std::map<int, Day> days;
  auto found = days.find(minutes);
  if (found != days.end()) return found->second;
  // An unset or empty variable falls back to /tmp; 240 minutes then gives
  // /tmp/report-bench-240min.db.
  const char* base = std::getenv("VEXA_TEST_TMPDIR");
  Day day;
  day.path = std::string(base != nullptr && *base ? base : "/tmp") + "/report-bench-" +
             std::to_string(minutes) + "min.db";
  std::string error;
  if (!benchreport::WriteSyntheticDay(day.path, minutes, &day.size, &error)) {
    std::fprintf(stderr, "cannot write the synthetic day: %s\n", error.c_str());
    std::abort();
  }
  return days.emplace(minutes, day).first->second;
}

std::vector<sim::report::SchemeRules> Schemes() {
  std::vector<sim::report::SchemeRules> schemes;
  const std::pair<int, const char*> ids[] = {{102, "1"}, {203, "2"}, {704, "7"}};
  for (const auto& id : ids) {
    sim::report::SchemeRules rules;
    rules.info.scheme_id = id.first;
    rules.info.market = id.second;
    rules.info.task_name = "scheme " + std::to_string(id.first);
    // One cap for all bands, so the spread limit is the same whichever band a quote falls in.
    IntervalRatio cap{0.003, 0.004, 0.005, 0.006};
    for (int band = 0; band < kIntervalRatioBandCount; ++band) rules.max_spread[band] = cap;
    schemes.push_back(rules);
  }
  return schemes;
}

// The day, the obligations and the schemes are prepared before the loop; an iteration covers
// reading the journal, the measures and forming the output.
void BM_ReportOfADay(benchmark::State& state) {
  const Day& day = DayOf(static_cast<int>(state.range(0)));
  sim::report::ObligationsFile obligations;
  std::string error;
  if (!sim::report::ParseObligations(sim::report::ShippedObligationsText(), "shipped",
                                     &obligations, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto schemes = Schemes();
  std::size_t bytes = 0;
  for (auto _ : state) {
    sim::report::RunReportData report;
    if (!sim::report::BuildRunReport(day.path, "", schemes, obligations, &report, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Assigned, not added: the total starts anew in each iteration, so output_mib is the output of
    // one report, not of all iterations together.
    bytes = sim::report::ReportHtml(report).size();
    sim::report::ForEachJournalCsv(report.journal, [&](const std::string&, const std::string& csv) {
      bytes += csv.size();
      return true;
    });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["events"] = static_cast<double>(day.size.events);
  state.counters["quotes"] = static_cast<double>(day.size.quotes);
  state.counters["requests"] = static_cast<double>(day.size.requests);
  state.counters["output_mib"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  // The rate flag multiplies the count by the iterations and divides by the time; kInvert turns
  // that into seconds per event. For example, 100,000 events and quotes in 0.2 s per iteration are
  // 500,000 a second, inverted 0.000002 s, or 2,000 ns. Quotes count as events here, requests do
  // not.
  state.counters["ns_per_event"] = benchmark::Counter(
      static_cast<double>(day.size.events + day.size.quotes),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The parts of the whole report, on the day of 4 hours.
void BM_JournalOfADay(benchmark::State& state) {
  const Day& day = DayOf(static_cast<int>(state.range(0)));
  std::string error;
  for (auto _ : state) {
    // Declared inside the loop, so each read fills an empty journal and freeing it is timed too.
    sim::report::RunJournal journal;
    if (!sim::report::ReadRunJournal(day.path, &journal, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(journal.events.size());
  }
}
BENCHMARK(BM_JournalOfADay)->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CsvOfADay(benchmark::State& state) {
  const Day& day = DayOf(static_cast<int>(state.range(0)));
  std::string error;
  sim::report::RunJournal journal;
  // Read once ahead of the loop, which leaves just the forming of the CSV text in the measured
  // time.
  if (!sim::report::ReadRunJournal(day.path, &journal, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::size_t bytes = 0;
    sim::report::ForEachJournalCsv(journal, [&](const std::string&, const std::string& csv) {
      bytes += csv.size();
      return true;
    });
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_CsvOfADay)->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(2);

// The arguments are minutes: 1, 2 and 4 hours. The iteration count is fixed at two, so the library
// does not search for one by repeating these long runs.
BENCHMARK(BM_ReportOfADay)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
