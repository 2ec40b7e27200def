// The time the plug-in spends inside the libraries it calls, as the timing
// stand-ins of libqrydll.so and libwtuxws32.so count it: each forwards every
// entry point to the real library and adds the call's duration (monotonic
// clock) to a tally.  The benchmark reads the tallies through the exported
// vexaCycleQueryTimes / vexaCycleTuxedoTimes of the loaded stand-ins.
#ifndef BENCH_CYCLE_CALLTIMES_H_
#define BENCH_CYCLE_CALLTIMES_H_

#include <chrono>
#include <cstdint>

namespace cycle {

struct CallTally {
  std::int64_t calls = 0;
  std::int64_t nanoseconds = 0;
};

// The query library: statements that read (fetchSql and its variants;
// those that read the order table tentrusts, the cancel pass's selection of
// timed-out orders, are also tallied apart in `fetch_orders`), statements
// that write (executeSql, batchExecuteSql, executeSqlEx,
// commit, rollback), and the rest (connect, re-link, disconnect, deleteP).
struct QueryTimes {
  CallTally fetch;
  CallTally fetch_orders;
  CallTally execute;
  CallTally other;
};

// The Tuxedo client: service calls (tpcall, tpacall, tpgetrply) and the
// rest (buffers, init, term, environment, error texts).
struct TuxedoTimes {
  CallTally call;
  CallTally other;
};

using QueryTimesProc = const QueryTimes* (*)();
using TuxedoTimesProc = const TuxedoTimes* (*)();

// Adds the lifetime of the scope to `tally`.
class ScopedTally {
 public:
  explicit ScopedTally(CallTally* tally)
      : tally_(tally), start_(std::chrono::steady_clock::now()) {}
  ~ScopedTally() {
    tally_->nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now() - start_)
                               .count();
    ++tally_->calls;
  }
  ScopedTally(const ScopedTally&) = delete;
  ScopedTally& operator=(const ScopedTally&) = delete;

 private:
  CallTally* tally_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace cycle

#endif  // BENCH_CYCLE_CALLTIMES_H_
