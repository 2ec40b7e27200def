// The market's side of the trading day while the host runs, against the
// run's trading database:
//   - every fill period, the market moves one step, its option quotes are
//     written into tmarketquote and the back end's fills run over them
//     (host::OrderFiller: live orders the quotes trade through are filled
//     and the positions in tunitstock move);
//   - on the financial futures exchange, a quote request is raised every
//     request period (host::PostQuoteRequest), the first at the first
//     pass, on an option of one of the run's schemes there (any option of
//     that exchange when no scheme trades on it), as the exchange allows
//     it: at most one request per option in 60 seconds;
//   - the day's planned quote requests are raised when they arrive, each
//     written at its arrival time, never before;
//   - each step's quotes go into the rehearsal's journal (MarketJournal.h).
// Each write is one short transaction that waits for the host's writes.
// A pass that fails (e.g. the database stayed locked) stores nothing and
// loses no order: it is tried again after kFillRetryFirstMs, then after
// twice as long each time it fails again, up to the fill period
// (RetryBackoff.h), so a Tick never waits longer than one try does; a
// request that could not be raised is raised at the next pass.
#ifndef SIMULATOR_MARKETSIDE_H_
#define SIMULATOR_MARKETSIDE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DayPath.h"
#include "MarketQuotes.h"
#include "RetryBackoff.h"
#include "SqliteFile.h"

namespace sim {

// The seed of the simulated market, the server's and the simulator's copy.
constexpr std::uint64_t kMarketSeed = 1;

// The first wait before a failed fill pass is tried again.
constexpr int kFillRetryFirstMs = 100;

// The exchange lets at most one quote request per option in this time.
constexpr std::int64_t kRequestPerOptionMs = 60000;

// A quote request the day has in store: on `instrument_id` (report code on
// the financial futures exchange), `after_ms` after the first tick.
struct PlannedRequest {
  std::string instrument_id;
  std::int64_t after_ms = 0;
};

struct MarketSettings {
  std::string database;            // the run's trading database
  std::string instrument_list;     // the feed's instruments (InstrumentList.h)
  std::uint64_t seed = kMarketSeed;
  std::vector<int> scheme_ids;     // the run's schemes
  int fill_every_ms = 1000;
  int request_every_ms = 10000;    // 0: no quote requests
  std::vector<PlannedRequest> planned_requests;
  // When set, the exchange `market` (c_market_no) trades (fills, takes
  // quote requests) only while this says so of the Tick's time; outside it
  // that exchange stands still.
  std::function<bool(std::int64_t now_ms, const std::string& market)> trades_at;
  // When set, the underlyings follow the day's seeded path (DayPath.h) at
  // the time of day (seconds since midnight) this gives of the Tick's time,
  // the options are quoted over them, and the underlyings' quotes are
  // written too.  Otherwise the market steps at random once per pass.
  std::function<int(std::int64_t now_ms)> time_of_day;
};

// What the market did during the run.
struct MarketTally {
  int passes = 0;             // fill passes stored
  int failed_passes = 0;      // fill passes that stored nothing
  int fills = 0;              // an order that traded in a pass counts once per pass
  long long contracts = 0;    // contracts traded
  int requests = 0;           // quote requests raised
  int failed_requests = 0;    // attempts that failed (raised again at the next pass)
  std::string last_problem;   // why the last failure happened, or ""
};

class MarketSide {
 public:
  // Reads the instruments and the request candidates and writes the
  // opening quotes.  Returns null with `*error` when any of it fails.
  static std::unique_ptr<MarketSide> Open(const MarketSettings& settings, std::string* error);

  MarketSide(const MarketSide&) = delete;
  MarketSide& operator=(const MarketSide&) = delete;

  // Does what is due at `now_ms` (any steady millisecond clock; the first
  // call runs a pass).
  void Tick(std::int64_t now_ms);

  // Runs one fill pass now: a step (to the day's path at the last tick's
  // time when it has one), the quotes, the fills.
  void FillPass();
  // Raises one quote request now; false when it failed or there is no
  // option that may be requested (each at most once in kRequestPerOptionMs,
  // by the time of the last tick).
  bool RaiseRequest();

  const MarketTally& tally() const { return tally_; }
  // The options quote requests are raised on (report codes).
  const std::vector<std::string>& request_options() const { return request_options_; }

 private:
  MarketSide(const MarketSettings& settings, const std::vector<mdserver::Instrument>& instruments);
  bool WriteQuotes(std::string* error);
  void Failed(const std::string& problem);
  bool MayRequest(const std::string& option) const;
  bool Post(const std::string& option);
  void RaisePlannedRequests();
  bool TradesNow(const std::string& market) const;

  MarketSettings settings_;
  MarketQuotes quotes_;
  std::unique_ptr<DayPath> path_;
  SqliteFile db_;
  std::vector<std::string> request_options_;
  std::set<std::string> markets_;  // of the options
  std::mt19937_64 random_;
  MarketTally tally_;
  bool started_ = false;
  std::int64_t next_fill_ms_ = 0;
  RetryBackoff fill_backoff_;
  std::int64_t next_request_ms_ = 0;
  std::int64_t start_ms_ = 0;
  std::int64_t now_ms_ = 0;
  std::size_t next_planned_ = 0;
  std::map<std::string, std::int64_t> requested_ms_;  // by option, the last request
};

}  // namespace sim

#endif  // SIMULATOR_MARKETSIDE_H_
