/*
 * Measures a run by comparing its trading database with a snapshot taken at the start.
 * ReadBaseline records the highest order serials and the positions held; later calls count the
 * orders above those serials and set present holdings beside the recorded ones.
 * ReadSchemeSummaries does this per scheme through the helpers, ReadOrderTotals over all accounts.
 * The public functions write their output only when all their queries have succeeded.
 */
#include "RunSummary.h"

#include <cstdlib>
#include <set>

#include "SqliteFile.h"
#include "backend/OrderStatus.h"

namespace sim {
namespace {

// Column and table names as the trading schema has them.
const char kLastEntrustSql[] = "select coalesce(max(l_entrust_serial_no), 0) from tentrusts";
const char kLastCombiSql[] = "select coalesce(max(l_entrust_serial_no), 0) from tentrustscombi";
const char kAllPositionsSql[] =
    "select l_basecombi_id, vc_inter_code, c_position_flag, l_current_amount from tunitstock";
const char kSingleTotalSql[] = "select count(*) from tentrusts where l_entrust_serial_no > ?";
const char kCombinedTotalSql[] =
    "select count(*) from tentrustscombi where l_entrust_serial_no > ?";
// Each status is split by whether an order has any fill, so that CountStatus can tell the two
// kinds apart. Two orders of one status with fills of 0 and 5 come back as two rows, not as one
// row with a sum of 5.
const char kOrdersByStatusSql[] =
    "select c_entrust_status, count(*), coalesce(sum(l_business_amount), 0), "
    "l_business_amount > 0 from tentrusts "
    "where l_entrust_serial_no > ? and l_basecombi_id = ? and c_market_no = ? "
    "group by c_entrust_status, l_business_amount > 0";
const char kCombinedOrdersSql[] =
    "select count(*) from tentrustscombi "
    "where l_entrust_serial_no > ? and l_basecombi_id = ? and c_market_no = ?";
const char kPositionsSql[] =
    "select coalesce(s.vc_report_code, u.vc_inter_code), u.vc_inter_code, u.c_position_flag, "
    "u.l_current_amount from tunitstock u left join tstockinfo s "
    "on s.vc_inter_code = u.vc_inter_code where u.l_basecombi_id = ? order by u.vc_inter_code";
// A sum over no rows is null in SQL, so coalesce makes a scheme without options read as 0 and 0.
const char kOpenFlagsSql[] =
    "select count(*), coalesce(sum(case when c_open_flag = '1' then 1 else 0 end), 0) "
    "from tcl_optstkschemadetail where l_schema_id = ?";
// A request names its option by report code while a scheme lists internal codes, so tstockinfo
// links the two, with the market matched as well. Using exists counts a request once even when
// several joined rows match it.
const char kQuoteRequestsSql[] =
    "select count(*), coalesce(sum(case when q.c_reply_flag = '1' then 1 else 0 end), 0) "
    "from tfutureoptionquote q where exists (select 1 from tstockinfo s "
    "join tcl_optstkschemadetail d on d.vc_inter_code = s.vc_inter_code "
    "where s.vc_report_code = q.instrumentid and s.c_market_no = q.c_market_no "
    "and d.l_schema_id = ?)";

const char kLongFlag[] = "g";
const char kShortFlag[] = "h";

// Gives the number under which orders and positions are looked up. Text that is empty or holds
// anything but digits gives -1, where atoll alone would turn it into 0 or a leading part; "007"
// gives 7.
long long CombiNumber(const std::string& combi) {
  if (combi.empty() || combi.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::atoll(combi.c_str());
}

// The statements passed here are aggregates without a group by, so SQLite returns exactly one row
// and `*value` is set on success.
bool ReadInteger(SqliteFile* db, const char* sql, const std::vector<SqlValue>& values,
                 long long* value, std::string* error) {
  return db->Run(sql, values, [&](sqlite3_stmt* row) { *value = SqliteFile::Integer(row, 0); },
                 error);
}

// `count` orders of one status, `business` contracts filled of them, and
// whether they were filled in part (`some_filled`).
void CountStatus(char status, int count, long long business, bool some_filled,
                 OrderCounts* orders) {
  orders->placed += count;
  orders->filled_contracts += business;
  switch (status) {
    case host::kStatusRejected: orders->refused += count; break;
    case host::kStatusFilled: orders->filled += count; break;
    // Such an order is still live, so it is counted under two headings, and the status counts can
    // add up to more than `placed`.
    case host::kStatusPartlyFilled:
      orders->partly_filled += count;
      orders->working += count;
      break;
    // Three orders of this status with 7 contracts filled add 3 to cancelled and, as some_filled
    // is true, 3 to partly_filled; the 7 has already gone into filled_contracts.
    case host::kStatusPartlyCancelled:
      orders->cancelled += count;
      if (some_filled) orders->partly_filled += count;
      break;
    case host::kStatusCancelled: orders->cancelled += count; break;
    // A status not named above, including the null character passed for an empty one, counts as
    // not yet final.
    default: orders->working += count;
  }
}

// Adds the single orders to `orders`, which must start at zero, and then sets the combined count.
// The two tables have separate serial baselines, so each query gets its own.
bool ReadOrders(SqliteFile* db, const SchemeInfo& scheme, const DatabaseBaseline& baseline,
                OrderCounts* orders, std::string* error) {
  const long long combi = CombiNumber(scheme.combi);
  // The values follow the order of the question marks in the statement: serial, combination,
  // market.
  const std::vector<SqlValue> entrust_values = {SqlValue::Int(baseline.last_entrust_serial),
                                                SqlValue::Int(combi),
                                                SqlValue::Text(scheme.market)};
  bool ok = db->Run(kOrdersByStatusSql, entrust_values, [&](sqlite3_stmt* row) {
    const std::string status = SqliteFile::Text(row, 0);
    CountStatus(status.empty() ? '\0' : status[0], static_cast<int>(SqliteFile::Integer(row, 1)),
                SqliteFile::Integer(row, 2), SqliteFile::Integer(row, 3) != 0, orders);
  }, error);
  if (!ok) return false;
  long long combined = 0;
  if (!ReadInteger(db, kCombinedOrdersSql,
                   {SqlValue::Int(baseline.last_combi_serial), SqlValue::Int(combi),
                    SqlValue::Text(scheme.market)},
                   &combined, error)) {
    return false;
  }
  orders->combined = static_cast<int>(combined);
  return true;
}

// Merges present and starting holdings by internal option code, so an option held at either moment
// gets one line. Rows are chosen by combination alone, not by market.
bool ReadPositions(SqliteFile* db, const SchemeInfo& scheme, const DatabaseBaseline& baseline,
                   std::vector<PositionLine>* positions, std::string* error) {
  const long long combi = CombiNumber(scheme.combi);
  std::map<std::string, PositionLine> by_code;
  std::set<std::string> codes;
  bool ok = db->Run(kPositionsSql, {SqlValue::Int(combi)}, [&](sqlite3_stmt* row) {
    const std::string code = SqliteFile::Text(row, 1);
    PositionLine& line = by_code[code];
    line.report_code = SqliteFile::Text(row, 0);
    const std::string flag = SqliteFile::Text(row, 2);
    // Amounts are added so that several rows of one code and side end in one figure; a flag other
    // than the short one counts as long.
    const long long amount = SqliteFile::Integer(row, 3);
    (flag == kShortFlag ? line.short_now : line.long_now) += amount;
  }, error);
  if (!ok) return false;
  // Positions held at the start and closed since still show.
  for (const auto& held : baseline.positions) {
    // The baseline holds the positions of every combination, so the others are passed over here.
    if (std::get<0>(held.first) != combi) continue;
    const std::string& code = std::get<1>(held.first);
    // An option no longer in the table gets a new line with zero present amounts: 5 long at the
    // start and gone since shows long_start 5 and long_now 0.
    PositionLine& line = by_code[code];
    // A line created here has no report code from the query, so the internal code stands in for
    // it.
    if (line.report_code.empty()) line.report_code = code;
    (std::get<2>(held.first) == kShortFlag ? line.short_start : line.long_start) += held.second;
  }
  positions->clear();
  for (const auto& entry : by_code) positions->push_back(entry.second);
  return true;
}

}  // namespace

// Has to run before the first order of the run, since the serials read here are the cut-off for
// all later counts. An empty order table gives 0, so any positive serial then counts as new.
bool ReadBaseline(SqliteFile* db, DatabaseBaseline* baseline, std::string* error) {
  DatabaseBaseline read;
  if (!ReadInteger(db, kLastEntrustSql, {}, &read.last_entrust_serial, error) ||
      !ReadInteger(db, kLastCombiSql, {}, &read.last_combi_serial, error)) {
    return false;
  }
  bool ok = db->Run(kAllPositionsSql, {}, [&](sqlite3_stmt* row) {
    // Rows with the same combination, code and flag are summed into one entry.
    read.positions[std::make_tuple(SqliteFile::Integer(row, 0), SqliteFile::Text(row, 1),
                                   SqliteFile::Text(row, 2))] += SqliteFile::Integer(row, 3);
  }, error);
  if (!ok) return false;
  *baseline = read;
  return true;
}

bool ReadOrderTotals(SqliteFile* db, const DatabaseBaseline& baseline, OrderTotals* totals,
                     std::string* error) {
  long long single = 0, combined = 0;
  if (!ReadInteger(db, kSingleTotalSql, {SqlValue::Int(baseline.last_entrust_serial)}, &single,
                   error) ||
      !ReadInteger(db, kCombinedTotalSql, {SqlValue::Int(baseline.last_combi_serial)}, &combined,
                   error)) {
    return false;
  }
  totals->single = static_cast<int>(single);
  totals->combined = static_cast<int>(combined);
  return true;
}

// Runs the queries once per scheme, in the order given. One failed query ends the whole call, and
// `*out` keeps its earlier content.
bool ReadSchemeSummaries(SqliteFile* db, const std::vector<SchemeInfo>& schemes,
                         const DatabaseBaseline& baseline, std::vector<SchemeSummary>* out,
                         std::string* error) {
  std::vector<SchemeSummary> summaries;
  for (const SchemeInfo& scheme : schemes) {
    SchemeSummary summary;
    summary.scheme = scheme;
    for (const SchemeInfo& other : schemes) {
      // The handle keeps a scheme from being listed against itself. Both combination and market
      // must agree, because ReadOrders filters by both.
      if (other.handle != scheme.handle && other.combi == scheme.combi &&
          other.market == scheme.market) {
        summary.shares_account_with.push_back(other.scheme_id);
      }
    }
    long long options = 0, on = 0;
    bool ok = db->Run(kOpenFlagsSql, {SqlValue::Int(scheme.scheme_id)}, [&](sqlite3_stmt* row) {
      options = SqliteFile::Integer(row, 0);
      on = SqliteFile::Integer(row, 1);
    }, error);
    long long requests = 0, answered = 0;
    // Once the flag query has failed, the later queries are skipped, so `*error` keeps the message
    // of the first failure.
    ok = ok && db->Run(kQuoteRequestsSql, {SqlValue::Int(scheme.scheme_id)},
                       [&](sqlite3_stmt* row) {
                         requests = SqliteFile::Integer(row, 0);
                         answered = SqliteFile::Integer(row, 1);
                       },
                       error);
    if (!ok || !ReadOrders(db, scheme, baseline, &summary.orders, error) ||
        !ReadPositions(db, scheme, baseline, &summary.positions, error)) {
      return false;
    }
    summary.options = static_cast<int>(options);
    summary.options_on = static_cast<int>(on);
    summary.quote_requests = static_cast<int>(requests);
    summary.requests_answered = static_cast<int>(answered);
    summaries.push_back(summary);
  }
  *out = summaries;
  return true;
}

}  // namespace sim
