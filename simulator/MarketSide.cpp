/*
 * Plays the other market participants on a timer: it moves prices, lets orders fill against them
 * and raises quote requests. Open prepares everything and stores the first quotes, after which the
 * caller drives the object through Tick. Tick decides what is due and calls FillPass and
 * RaiseRequest, which record their results and the latest problem in tally_ instead of stopping
 * the run. The quotes go through the connection held here, while the fills and requests are given
 * the database path.
 */
#include "MarketSide.h"

#include <set>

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

// Uses the database clock and packs the time into decimal digits: 09:30:05 becomes 93005.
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
    : settings_(settings), quotes_(instruments, settings.seed), random_(settings.seed) {}

std::unique_ptr<MarketSide> MarketSide::Open(const MarketSettings& settings,
                                             std::string* error) {
  std::vector<mdserver::Instrument> instruments;
  std::string why;
  if (!mdserver::ParseInstrumentList(settings.instrument_list, &instruments, &why)) {
    *error = "the market's instrument list: " + why;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<MarketSide> market(new MarketSide(settings, instruments));
  if (!market->db_.Open(settings.database, true, error)) return nullptr;
  std::set<std::string> seen;
  for (int scheme : settings.scheme_ids) {
    const bool ok = market->db_.Run(
        kSchemeRequestOptionsSql,
        {SqlValue::Int(scheme), SqlValue::Text(host::kMarketFutures)},
        [&](sqlite3_stmt* row) {
          const std::string code = SqliteFile::Text(row, 0);
          // An option traded by several schemes is added once, so it is not picked more often than
          // the others.
          if (seen.insert(code).second) market->request_options_.push_back(code);
        },
        error);
    if (!ok) return nullptr;
  }
  // Reached when none of the run's schemes holds an option on that exchange, or when no schemes
  // were given.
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

bool MarketSide::WriteQuotes(std::string* error) {
  long long time_of_day = 0;
  return TimeOfDay(&time_of_day, error) && quotes_.Write(&db_, time_of_day, error);
}

void MarketSide::Failed(const std::string& problem) { tally_.last_problem = problem; }

void MarketSide::FillPass() {
  // The market moves even if the writes below fail; the next pass then stores the newer prices.
  quotes_.Step();
  std::string error;
  if (!WriteQuotes(&error)) {
    ++tally_.failed_passes;
    Failed("quotes not written: " + error);
    return;
  }
  host::FillSummary summary;
  // Runs only after the new quotes are committed, since the fills read them from the database.
  if (!host::OrderFiller(settings_.database).RunCycle(&summary, &error)) {
    ++tally_.failed_passes;
    Failed("fills not stored: " + error);
    return;
  }
  ++tally_.passes;
  tally_.fills += summary.orders;
  tally_.contracts += summary.amount;
}

bool MarketSide::RaiseRequest() {
  if (request_options_.empty()) return false;
  // The bounds are inclusive, hence size minus one. The empty check above keeps that from wrapping
  // around to a huge index.
  std::uniform_int_distribution<std::size_t> pick(0, request_options_.size() - 1);
  const std::string& option = request_options_[pick(random_)];
  std::int64_t serial = 0;
  std::string error;
  if (!host::PostQuoteRequest(settings_.database, option, &serial, &error)) {
    ++tally_.failed_requests;
    Failed("quote request on " + option + " not raised: " + error);
    return false;
  }
  ++tally_.requests;
  return true;
}

void MarketSide::Tick(std::int64_t now_ms) {
  if (!started_) {
    started_ = true;
    next_fill_ms_ = now_ms;
    next_request_ms_ = now_ms;
  }
  if (now_ms >= next_fill_ms_) {
    FillPass();
    // Counted from now and not from the planned time, so a late tick causes no burst of catch-up
    // passes: with a period of 1000, a pass due at 5000 but run at 5300 is next due at 6300.
    next_fill_ms_ = now_ms + settings_.fill_every_ms;
  }
  // Comes after the fill step because a failed request takes over next_fill_ms_, which must
  // already point to the coming pass.
  if (settings_.request_every_ms > 0 && !request_options_.empty() && now_ms >= next_request_ms_) {
    // A request that failed is raised again at the next tick's pass.
    if (RaiseRequest()) next_request_ms_ = now_ms + settings_.request_every_ms;
    else next_request_ms_ = next_fill_ms_;
  }
}

}  // namespace sim
