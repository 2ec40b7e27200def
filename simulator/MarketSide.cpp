/*
 * Plays the market's side of a run: it moves and stores the quotes, has waiting orders filled
 * against them and raises quote requests. Open builds the object and writes the opening quotes, so
 * tmarketquote is filled before the first Tick. The caller then drives Tick with the current time
 * in milliseconds; Tick keeps it in now_ms_, which the other steps read, and decides what is due.
 * A failed step in a tick is recorded in tally_ and tried again later, whereas a failure in Open
 * yields null.
 */
#include "MarketSide.h"

#include <algorithm>
#include <set>

#include "MarketJournal.h"
#include "backend/OrderFiller.h"
#include "backend/QuoteRequests.h"
#include "backend/TradingLayout.h"
#include "qrydll/CivilTime.h"
#include "qrydll/DatabaseClock.h"

namespace sim {
namespace {

// The options of one scheme on the financial futures exchange.
const char kSchemeRequestOptionsSql[] =
    "select s.vc_report_code from tcl_optstkschemadetail d "
    "join tstockinfo s on s.vc_inter_code = d.vc_inter_code "
    "join toptionproperty p on p.vc_inter_code = d.vc_inter_code "
    "where d.l_schema_id = ? and s.c_market_no = ? order by s.vc_inter_code";

// Packs the database clock's time as decimal hhmmss: 9:30:05 becomes 90000 + 3000 + 5 = 93005.
bool TimeOfDay(long long* hhmmss, std::string* error) {
  qrydll::CivilTime now;
  const qrydll::Outcome clock = qrydll::ReadDatabaseNow(&now);
  if (!clock.ok()) {
    *error = clock.message;
    return false;
  }
  *hhmmss = now.hour * 10000LL + now.minute * 100LL + now.second;
  return true;
}

}  // namespace

MarketSide::MarketSide(const MarketSettings& settings,
                       const std::vector<mdserver::Instrument>& instruments)
    : settings_(settings),
      quotes_(instruments, settings.seed),
      random_(settings.seed),
      fill_backoff_(kFillRetryFirstMs, settings.fill_every_ms) {
  // A time_of_day function selects the day's path, where the underlyings must be stored too
  // because the server then quotes from the database.
  if (settings_.time_of_day) {
    path_.reset(new DayPath(instruments, settings.seed));
    quotes_.set_write_underlyings(true);
  }
}

std::unique_ptr<MarketSide> MarketSide::Open(const MarketSettings& settings,
                                             std::string* error) {
  std::vector<mdserver::Instrument> instruments;
  std::string why;
  if (!mdserver::ParseInstrumentList(settings.instrument_list, &instruments, &why)) {
    *error = "the market's instrument list: " + why;
    return nullptr;
  }
  std::unique_ptr<MarketSide> market(new MarketSide(settings, instruments));
  if (!market->db_.Open(settings.database, true, error)) return nullptr;
  // The distinct markets of the options, which Tick asks about to learn whether anything trades.
  for (const FeedOption& option : market->quotes_.options()) market->markets_.insert(option.market);
  std::set<std::string> seen;
  for (int scheme : settings.scheme_ids) {
    const bool ok = market->db_.Run(
        kSchemeRequestOptionsSql,
        {SqlValue::Int(scheme), SqlValue::Text(host::kMarketFutures)},
        [&](sqlite3_stmt* row) {
          const std::string code = SqliteFile::Text(row, 0);
          // An option held by two schemes is listed once, so it is not twice as likely to be
          // picked.
          if (seen.insert(code).second) market->request_options_.push_back(code);
        },
        error);
    if (!ok) return nullptr;
  }
  // Without schemes, or when none of them holds a futures exchange option, the feed's options on
  // that exchange stand in. If there are none either, the list stays empty and Tick raises no
  // random requests.
  if (market->request_options_.empty()) {
    for (const FeedOption& option : market->quotes_.options()) {
      if (option.market == host::kMarketFutures) {
        market->request_options_.push_back(option.report_code);
      }
    }
  }
  if (!market->WriteQuotes(error)) {
    *error = "cannot write the opening quotes: " + *error;
    return nullptr;
  }
  return market;
}

// The order matters: the journal copies the rows that Write has just committed. If the journal
// fails, those quotes stay stored although the result is false.
bool MarketSide::WriteQuotes(std::string* error) {
  long long time_of_day = 0;
  return TimeOfDay(&time_of_day, error) && quotes_.Write(&db_, time_of_day, error) &&
         JournalMarketQuotes(&db_, error);
}

void MarketSide::Failed(const std::string& problem) { tally_.last_problem = problem; }

// Quotes are stored first because the fills read them from the database; when that fails the pass
// ends, so that no order is filled against the previous prices.
void MarketSide::FillPass() {
  if (path_) quotes_.StepTo(*path_, settings_.time_of_day(now_ms_));
  else quotes_.Step();
  std::string error;
  if (!WriteQuotes(&error)) {
    ++tally_.failed_passes;
    Failed("quotes not written: " + error);
    return;
  }
  host::FillSummary summary;
  host::OrderFiller filler(settings_.database);
  // Tick runs a pass as soon as one market trades, so the filler needs the answer for each market
  // separately.
  filler.set_trades([this](const std::string& market) { return TradesNow(market); });
  if (!filler.RunCycle(&summary, &error)) {
    ++tally_.failed_passes;
    Failed("fills not stored: " + error);
    return;
  }
  ++tally_.passes;
  tally_.fills += summary.orders;
  tally_.contracts += summary.amount;
}

// An option not requested before is allowed at once. Random and planned requests share
// requested_ms_, so each kind holds back the other on the same option.
bool MarketSide::MayRequest(const std::string& option) const {
  const auto last = requested_ms_.find(option);
  return last == requested_ms_.end() || now_ms_ - last->second >= kRequestPerOptionMs;
}

bool MarketSide::Post(const std::string& option) {
  std::int64_t serial = 0;
  std::string error;
  if (!host::PostQuoteRequest(settings_.database, option, &serial, &error)) {
    ++tally_.failed_requests;
    Failed("quote request on " + option + " not raised: " + error);
    return false;
  }
  // Noted only after success, so a failed request can be repeated without the waiting time.
  requested_ms_[option] = now_ms_;
  ++tally_.requests;
  return true;
}

bool MarketSide::RaiseRequest() {
  std::vector<const std::string*> allowed;
  for (const std::string& option : request_options_) {
    if (MayRequest(option)) allowed.push_back(&option);
  }
  // Besides having nothing to pick, an empty list would make size() - 1 wrap round to a huge upper
  // bound.
  if (allowed.empty()) return false;
  std::uniform_int_distribution<std::size_t> pick(0, allowed.size() - 1);
  return Post(*allowed[pick(random_)]);
}

void MarketSide::RaisePlannedRequests() {
  // In arrival order; one that the exchange does not allow yet, or that
  // could not be stored, waits for a later tick.
  while (next_planned_ < settings_.planned_requests.size()) {
    const PlannedRequest& planned = settings_.planned_requests[next_planned_];
    // The list is sorted by after_ms, so the first entry not yet due ends the search. An entry
    // blocked by its option's waiting time also holds back those behind it. Post comes last, as it
    // must run only when both checks pass.
    if (now_ms_ - start_ms_ < planned.after_ms || !MayRequest(planned.instrument_id) ||
        !Post(planned.instrument_id)) {
      return;
    }
    ++next_planned_;
  }
}

bool MarketSide::TradesNow(const std::string& market) const {
  // Without a trades_at function every market counts as trading.
  return !settings_.trades_at || settings_.trades_at(now_ms_, market);
}

void MarketSide::Tick(std::int64_t now_ms) {
  // The first tick sets the origin from which after_ms is counted and makes a fill pass due at
  // once. The stable sort keeps planned requests with equal times in their given order.
  if (!started_) {
    started_ = true;
    next_fill_ms_ = now_ms;
    next_request_ms_ = now_ms;
    start_ms_ = now_ms;
    std::stable_sort(settings_.planned_requests.begin(), settings_.planned_requests.end(),
                     [](const PlannedRequest& a, const PlannedRequest& b) {
                       return a.after_ms < b.after_ms;
                     });
  }
  now_ms_ = now_ms;
  const bool any_trades = std::any_of(markets_.begin(), markets_.end(),
                                      [this](const std::string& m) { return TradesNow(m); });
  // While no market trades the quotes stand still as well. next_fill_ms_ is left as it was, so an
  // overdue pass runs on the first tick that trades again.
  if (!any_trades) return;
  if (now_ms >= next_fill_ms_) {
    const int failed_before = tally_.failed_passes;
    FillPass();
    // FillPass returns nothing, so an unchanged failure count tells the backoff that the pass
    // succeeded.
    next_fill_ms_ = now_ms + fill_backoff_.After(tally_.failed_passes == failed_before);
  }
  // Quote requests are raised on the financial futures exchange only.
  if (!TradesNow(host::kMarketFutures)) return;
  // A request_every_ms of 0 turns off the random requests only; the planned ones below still go
  // out.
  if (settings_.request_every_ms > 0 && !request_options_.empty() && now_ms >= next_request_ms_) {
    // A request that failed is raised again at the next tick's pass.
    if (RaiseRequest()) next_request_ms_ = now_ms + settings_.request_every_ms;
    else next_request_ms_ = next_fill_ms_;
  }
  RaisePlannedRequests();
}

}  // namespace sim
