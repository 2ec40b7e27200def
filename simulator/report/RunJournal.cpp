/*
 * Reads a run's SQLite journal into a RunJournal and looks up quotes in it. ReadRunJournal checks
 * that the journal tables exist, runs its queries into a local journal, and then sorts, reduces
 * event times to the time of day, finds the first and last moment and numbers the expiries. The
 * sorting matters later, because QuoteAt does a binary search that needs its steps in time order.
 * The caller's journal is replaced in one move at the end, so a failed read leaves it as it was.
 */
#include "report/RunJournal.h"

#include <algorithm>
#include <set>

#include "SqliteFile.h"
#include "backend/Journal.h"
#include "backend/TradingLayout.h"

namespace sim {
namespace report {
namespace {

// Prices at or below this count as absent, so rounding noise around 0 is not taken for a quote.
constexpr double kTolerance = 1e-9;

// max() over an empty table is null; coalesce turns that into 0.
const char kTradingDateSql[] = "select coalesce(max(l_init_date), 0) from tsysteminfo";
// Every event with what its order says of itself: the placed row of the
// same serial number carries the scheme, option, direction and price.
const char kEventsSql[] =
    "select e.l_time_ms + e.l_date * 86400000, e.c_event, e.l_entrust_serial_no, "
    "case when e.l_entrust_serial_no > 0 then coalesce(t.l_schema_id, e.l_schema_id) "
    "else e.l_schema_id end, "
    "case when e.vc_report_code <> '' then e.vc_report_code else coalesce(t.vc_report_code, '') end, "
    "case when e.c_market_no <> '' then e.c_market_no else coalesce(t.c_market_no, '') end, "
    "case when e.c_entrust_direction <> '' then e.c_entrust_direction "
    "else coalesce(t.c_entrust_direction, '') end, "
    "case when e.c_event in ('P', 'R', 'F') then e.en_price "
    "else coalesce(t.en_entrust_price, 0) end, e.l_amount, e.vc_remark "
    "from tjournal_order_event e left join tentrusts t "
    "on t.l_entrust_serial_no = e.l_entrust_serial_no "
    "order by e.l_event_no";
const char kQuotesSql[] =
    "select l_time_ms, vc_report_code, c_market_no, en_buy_price1, l_buy_amount1, "
    "en_sale_price1, l_sale_amount1, en_last_price from tjournal_market_quote";
const char kRequestsSql[] =
    "select l_serial_no, l_time_ms, instrumentid, c_market_no from tjournal_quote_request "
    "order by l_date, l_time_ms, l_serial_no";
// Rows are read in the order they were written (no sort in the database,
// the journal of a day is large) and put in time order here.
constexpr std::int64_t kMsPerDay = 86400000;
const char kOptionsSql[] =
    "select s.vc_inter_code, s.vc_report_code, s.c_market_no, s.c_stock_type, p.vc_target_code, "
    "p.l_exercise_date, p.l_multiple from tstockinfo s join toptionproperty p "
    "on p.vc_inter_code = s.vc_inter_code";
const char kSchemeOptionsSql[] =
    "select d.l_schema_id, s.vc_report_code, s.c_market_no from tcl_optstkschemadetail d "
    "join tstockinfo s on s.vc_inter_code = d.vc_inter_code order by d.l_schema_id, s.vc_inter_code";

// `any` tells whether a time was taken yet. Without it, whatever first_ms and last_ms hold at the
// start would compete with the real times.
void Widen(RunJournal* journal, std::int64_t time_ms, bool* any) {
  if (!*any || time_ms < journal->first_ms) journal->first_ms = time_ms;
  if (!*any || time_ms > journal->last_ms) journal->last_ms = time_ms;
  *any = true;
}

// The expiry classes as the plug-in's option statement numbers them: per
// underlying, its exercise dates from the trading date on, 1 for the
// nearest (a later class than 4 has no maximum spread).
void NumberExpiries(const std::map<std::string, std::set<std::int64_t>>& dates,
                    const std::map<std::string, std::pair<std::string, std::int64_t>>& expiry,
                    RunJournal* journal) {
  for (auto& entry : journal->options) {
    OptionInfo& info = entry.second;
    const auto found = expiry.find(info.inter_code);
    if (found == expiry.end()) continue;
    const auto target = dates.find(found->second.first);
    if (target == dates.end()) continue;
    int rank = 0;
    // The set is sorted and holds each date once, so options that share a date share a rank. With
    // exercise dates A < B < C and a trading date between A and B, A is skipped, B gets "1" and C
    // gets "2"; an option expiring on A keeps its month_type unchanged.
    for (std::int64_t date : target->second) {
      if (date < journal->trading_date) continue;
      ++rank;
      if (date == found->second.second) {
        info.month_type = std::to_string(rank);
        break;
      }
    }
  }
}

}  // namespace

double QuoteStep::Mid() const {
  // Both sides are needed: 1.00 and 1.20 give 1.10, but averaging a lone bid with 0 would halve
  // it, so a one-sided quote falls back to `last`.
  if (bid > kTolerance && ask > kTolerance) return (bid + ask) / 2.0;
  return last;
}

const QuoteStep* RunJournal::QuoteAt(const OptionKey& option, std::int64_t time_ms) const {
  const auto found = quotes.find(option);
  if (found == quotes.end() || found->second.empty()) return nullptr;
  const std::vector<QuoteStep>& steps = found->second;
  // upper_bound finds the first step later than time_ms, so the one before it is in force. With
  // steps at 100, 200 and 300, both 200 and 250 give the step at 200.
  auto after = std::upper_bound(steps.begin(), steps.end(), time_ms,
                                [](std::int64_t t, const QuoteStep& s) { return t < s.time_ms; });
  // Before the first quote no step is in force yet and the first one stands in: with steps from
  // 100 on, time 50 gives the step at 100. The pointer leads into `quotes` and holds only while
  // that vector is unchanged.
  if (after == steps.begin()) return &steps.front();
  return &*(after - 1);
}

bool IsBuyDirection(const std::string& direction) {
  return direction == host::kBuyToOpen || direction == host::kBuyToClose;
}

bool ReadRunJournal(const std::string& path, RunJournal* journal, std::string* error) {
  SqliteFile db;
  if (!db.Open(path, false, error)) return false;
  // Checked before the queries, so that a database without a journal gives this message and not an
  // SQL error.
  for (const char* table : {host::kJournalOrderTable, host::kJournalQuoteTable,
                            host::kJournalRequestTable}) {
    if (!db.HasTable(table)) {
      *error = path + " holds no journal (no table " + table + "): it comes from an older build";
      return false;
    }
  }
  RunJournal read;
  bool any = false;
  bool ok = db.Run(kTradingDateSql, {},
                   [&](sqlite3_stmt* row) { read.trading_date = SqliteFile::Integer(row, 0); },
                   error);
  std::map<std::string, std::set<std::int64_t>> dates;
  std::map<std::string, std::pair<std::string, std::int64_t>> expiry;
  // `ok &&` skips the remaining queries after the first failure, so a later query cannot overwrite
  // its message in `error`.
  ok = ok && db.Run(kOptionsSql, {}, [&](sqlite3_stmt* row) {
    OptionInfo info;
    info.inter_code = SqliteFile::Text(row, 0);
    info.report_code = SqliteFile::Text(row, 1);
    info.market = SqliteFile::Text(row, 2);
    info.stock_type = SqliteFile::Text(row, 3);
    info.target_code = SqliteFile::Text(row, 4);
    const std::int64_t exercise = SqliteFile::Integer(row, 5);
    const long long multiple = SqliteFile::Integer(row, 6);
    // A multiple of 0 or less is replaced by 1, so each option read has a positive one.
    info.multiple = multiple > 0 ? static_cast<double>(multiple) : 1.0;
    // Both maps are filled for NumberExpiries, which has to wait for the last option: a nearer
    // date found later would shift the ranks.
    dates[info.target_code].insert(exercise);
    expiry[info.inter_code] = std::make_pair(info.target_code, exercise);
    read.options[OptionKey(info.report_code, info.market)] = info;
  }, error);
  ok = ok && db.Run(kSchemeOptionsSql, {}, [&](sqlite3_stmt* row) {
    read.scheme_options[static_cast<int>(SqliteFile::Integer(row, 0))].push_back(
        OptionKey(SqliteFile::Text(row, 1), SqliteFile::Text(row, 2)));
  }, error);
  ok = ok && db.Run(kEventsSql, {}, [&](sqlite3_stmt* row) {
    OrderEvent event;
    event.time_ms = SqliteFile::Integer(row, 0);
    const std::string code = SqliteFile::Text(row, 1);
    event.event = code.empty() ? '\0' : code[0];
    event.serial = SqliteFile::Integer(row, 2);
    event.scheme_id = static_cast<int>(SqliteFile::Integer(row, 3));
    event.option = OptionKey(SqliteFile::Text(row, 4), SqliteFile::Text(row, 5));
    event.direction = SqliteFile::Text(row, 6);
    event.buy = IsBuyDirection(event.direction);
    event.price = SqliteFile::Real(row, 7);
    event.amount = SqliteFile::Integer(row, 8);
    event.remark = SqliteFile::Text(row, 9);
    read.events.push_back(std::move(event));
  }, error);
  ok = ok && db.Run(kQuotesSql, {}, [&](sqlite3_stmt* row) {
    QuoteStep step;
    step.time_ms = SqliteFile::Integer(row, 0);
    step.bid = SqliteFile::Real(row, 3);
    step.bid_amount = SqliteFile::Integer(row, 4);
    step.ask = SqliteFile::Real(row, 5);
    step.ask_amount = SqliteFile::Integer(row, 6);
    step.last = SqliteFile::Real(row, 7);
    read.quotes[OptionKey(SqliteFile::Text(row, 1), SqliteFile::Text(row, 2))].push_back(step);
  }, error);
  ok = ok && db.Run(kRequestsSql, {}, [&](sqlite3_stmt* row) {
    QuoteRequest request;
    request.serial = SqliteFile::Integer(row, 0);
    request.time_ms = SqliteFile::Integer(row, 1);
    request.option = OptionKey(SqliteFile::Text(row, 2), SqliteFile::Text(row, 3));
    read.requests.push_back(std::move(request));
  }, error);
  if (!ok) return false;
  // The events carried their date for the sort; a journal holds one day.
  std::stable_sort(read.events.begin(), read.events.end(),
                   [](const OrderEvent& a, const OrderEvent& b) { return a.time_ms < b.time_ms; });
  // Has to follow the sort, which uses the date part. The remainder drops it: day 2 at 1000 ms is
  // 172801000 and becomes 1000.
  for (OrderEvent& event : read.events) event.time_ms %= kMsPerDay;
  any = false;
  for (const OrderEvent& event : read.events) Widen(&read, event.time_ms, &any);
  for (auto& entry : read.quotes) {
    // The sort is stable, so quotes of the same millisecond keep the order they were read in and
    // QuoteAt returns the last of them.
    std::stable_sort(entry.second.begin(), entry.second.end(),
                     [](const QuoteStep& a, const QuoteStep& b) { return a.time_ms < b.time_ms; });
    if (!entry.second.empty()) {
      // Once sorted, the first and last steps bound all the others, so two calls cover the option.
      Widen(&read, entry.second.front().time_ms, &any);
      Widen(&read, entry.second.back().time_ms, &any);
    }
  }
  for (const QuoteRequest& request : read.requests) Widen(&read, request.time_ms, &any);
  NumberExpiries(dates, expiry, &read);
  *journal = std::move(read);
  return true;
}

}  // namespace report
}  // namespace sim
