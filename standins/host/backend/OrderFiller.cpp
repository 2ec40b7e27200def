/*
 * Matches live orders against quoted prices in one pass. RunCycle opens the database and wraps
 * FillCycle in a transaction; FillCycle loads the live orders, then for each one limits the amount
 * by position, takes it from an in-memory book and writes the results. The books are shared by the
 * orders of a cycle and are never written back, so the next cycle starts again from the stored
 * quotes. Order row, journal, position and combined order are written in that sequence, and later
 * steps read what earlier ones stored.
 */
#include "backend/OrderFiller.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "backend/EntrustClock.h"
#include "backend/Journal.h"
#include "backend/OrderStatus.h"
#include "backend/Positions.h"
#include "backend/TradingDatabase.h"
#include "backend/TradingLayout.h"

namespace host {
namespace {

// Prices are doubles, so equal prices may differ in their last bits; comparisons allow this much.
constexpr double kTolerance = 1e-9;
constexpr int kQuoteLevels = 5;

// The live statuses (kLiveStatuses), so that the live-order index finds them
// without reading the day's finished orders.
const char kLiveOrdersSql[] =
    "select l_entrust_serial_no, l_batch_serial_no, vc_inter_code, vc_report_code, c_market_no, "
    "l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id, c_entrust_direction, "
    "en_entrust_price, l_entrust_amount, l_business_amount, c_entrust_status, l_schema_id "
    "from tentrusts where c_entrust_status in ('1', '2', '3', '4', '6') "
    "order by l_date, l_entrust_time, l_entrust_serial_no";
// ReadBook relies on this column order: bid prices at 0-4, bid amounts at 5-9, offer prices at
// 10-14, offer amounts at 15-19.
const char kQuoteSql[] =
    "select en_buy_price1, en_buy_price2, en_buy_price3, en_buy_price4, en_buy_price5, "
    "l_buy_amount1, l_buy_amount2, l_buy_amount3, l_buy_amount4, l_buy_amount5, "
    "en_sale_price1, en_sale_price2, en_sale_price3, en_sale_price4, en_sale_price5, "
    "l_sale_amount1, l_sale_amount2, l_sale_amount3, l_sale_amount4, l_sale_amount5 "
    "from tmarketquote where vc_report_code = ?1 and c_market_no = ?2";
// Sets the traded amount to a new total rather than adding to it, so the caller passes earlier
// fills plus this one.
const char kFillOrderSql[] =
    "update tentrusts set l_business_amount = ?2, en_business_price = ?3, c_entrust_status = ?4 "
    "where l_entrust_serial_no = ?1";
const char kCombiLegsSql[] =
    "select l_entrust_amount, l_business_amount from tentrusts "
    "where l_batch_serial_no = ?1 and c_market_no = ?2";
// The length test is needed because instr also finds an empty text or a run such as '23' in the
// list. A combined order already in a final status is left unchanged.
const char kCombiStatusSql[] =
    "update tentrustscombi set c_entrust_status = ?3 "
    "where l_entrust_serial_no = ?1 and c_market_no = ?2 "
    "and length(c_entrust_status) = 1 and instr(?4, c_entrust_status) > 0";

// A snapshot taken at the start of the cycle. Its business amount is not refreshed, which suffices
// because each order is visited once.
struct LiveOrder {
  std::int64_t serial;
  std::int64_t batch;
  std::string inter_code;
  std::string report_code;
  std::string market;
  std::int64_t fund;
  std::int64_t asset;
  std::int64_t combi;
  std::string stockholder;
  std::string direction;
  double price;
  std::int64_t amount;
  std::int64_t business;
  std::int64_t scheme_id;
};

// The levels of one side of a quote, with what is left of them this cycle.
struct Level {
  double price;
  std::int64_t amount;
};
struct Book {
  std::vector<Level> bids;
  std::vector<Level> offers;
};

bool IsBuy(const std::string& direction) {
  return direction == kBuyToOpen || direction == kBuyToClose;
}

bool Fail(const SqlStatement& statement, std::string* error) {
  *error = statement.error();
  return false;
}

// A missing quote row is no failure: the result is true with found false and the book left empty.
bool ReadBook(TradingDatabase* database, const LiveOrder& order, Book* book, bool* found,
              std::string* error) {
  SqlStatement select(database, kQuoteSql);
  select.Bind(1, order.report_code).Bind(2, order.market);
  *found = select.Next();
  if (!select.ok()) return Fail(select, error);
  if (!*found) return true;
  for (int i = 0; i < kQuoteLevels; ++i) {
    book->bids.push_back(Level{select.Real(i), select.Integer(kQuoteLevels + i)});
    book->offers.push_back(Level{select.Real(2 * kQuoteLevels + i), select.Integer(3 * kQuoteLevels + i)});
  }
  return true;
}

// Takes up to `wanted` from the levels that trade with an order at `price`.
std::int64_t Take(std::vector<Level>* levels, bool buy, double price, std::int64_t wanted) {
  std::int64_t taken = 0;
  for (Level& level : *levels) {
    if (taken >= wanted) break;
    // Written as a negation so that a NaN price is skipped along with zero and negative ones.
    if (!(level.price > kTolerance) || level.amount <= 0) continue;
    const bool trades = buy ? level.price <= price + kTolerance : level.price >= price - kTolerance;
    // Skips the level instead of stopping, so the result does not depend on levels being sorted by
    // price. A buy of 10 at 0.52 against offers 4 at 0.50, 3 at 0.52 and 9 at 0.55 takes 4 + 3 = 7
    // and leaves the last level whole.
    if (!trades) continue;
    const std::int64_t now = std::min(level.amount, wanted - taken);
    level.amount -= now;
    taken += now;
  }
  return taken;
}

bool MovePosition(TradingDatabase* database, const LiveOrder& order, std::int64_t fill,
                  std::string* error) {
  return RecordFill(database, order.combi, order.inter_code, order.direction,
                    PositionOwner{order.fund, order.asset, order.stockholder}, fill, error);
}

// How much of `left` the order may trade: a closing order at most what its
// position holds now (the fills before it in the cycle included).
bool Tradable(TradingDatabase* database, const LiveOrder& order, std::int64_t left,
              std::int64_t* tradable, std::string* error) {
  *tradable = left;
  const char* flag = ClosedPosition(order.direction);
  if (flag == nullptr) return true;
  PositionAmounts amounts;
  // A missing position row reads as 0, so a closing order without a position trades nothing this
  // cycle.
  if (!ReadPosition(database, PositionKey{order.combi, order.inter_code, flag}, &amounts, error)) {
    return false;
  }
  *tradable = std::min(left, std::max<std::int64_t>(0, amounts.current));
  return true;
}

// Derives the combined status from the sums over its legs, so it must run after the leg's own row
// is updated. With two legs of 10, one filled completely, the sums are 20 and 10, which gives
// partly filled; filled needs 20 of 20.
bool UpdateCombinedOrder(TradingDatabase* database, const LiveOrder& order, std::string* error) {
  if (order.batch <= 0) return true;
  SqlStatement legs(database, kCombiLegsSql);
  legs.Bind(1, order.batch).Bind(2, order.market);
  std::int64_t amount = 0, business = 0;
  while (legs.Next()) {
    amount += legs.Integer(0);
    business += legs.Integer(1);
  }
  if (!legs.ok()) return Fail(legs, error);
  SqlStatement update(database, kCombiStatusSql);
  update.Bind(1, order.batch)
      .Bind(2, order.market)
      .Bind(3, std::string(1, FilledStatus(amount, business)))
      .Bind(4, std::string(kLiveStatuses));
  if (!update.Run()) return Fail(update, error);
  return true;
}

bool FillCycle(TradingDatabase* database,
               const std::function<bool(const std::string& market)>& trades,
               FillSummary* summary, std::string* error) {
  std::vector<LiveOrder> orders;
  {
    // All orders are read before any is filled, and the scope ends this select before the loop
    // updates the same table.
    SqlStatement select(database, kLiveOrdersSql);
    while (select.Next()) {
      if (!IsLiveStatus(select.Text(13))) continue;
      // An empty function means no market filter was set.
      if (trades && !trades(select.Text(4))) continue;
      orders.push_back(LiveOrder{select.Integer(0), select.Integer(1), select.Text(2),
                                 select.Text(3), select.Text(4), select.Integer(5),
                                 select.Integer(6), select.Integer(7), select.Text(8),
                                 select.Text(9), select.Real(10), select.Integer(11),
                                 select.Integer(12), select.Integer(14)});
    }
    if (!select.ok()) return Fail(select, error);
  }
  EntrustStamp stamp;
  // One stamp serves all fills of the cycle; with no orders the clock is not read.
  if (!orders.empty() && !ReadEntrustStamp(database, &stamp, error)) return false;
  std::map<std::pair<std::string, std::string>, Book> books;
  std::map<std::pair<std::string, std::string>, bool> known;
  for (const LiveOrder& order : orders) {
    const std::int64_t left = order.amount - order.business;
    if (left <= 0) continue;
    const auto key = std::make_pair(order.report_code, order.market);
    // Each instrument's quote is read once per cycle. Reading it again would bring back amounts
    // earlier orders already took. A missing quote is remembered too, so it is not looked up
    // again.
    if (known.find(key) == known.end()) {
      bool found = false;
      if (!ReadBook(database, order, &books[key], &found, error)) return false;
      known[key] = found;
    }
    if (!known[key]) continue;
    Book& book = books[key];
    std::int64_t tradable = 0;
    // Must come after the previous order's MovePosition: two closing orders of 6 on a position of
    // 10 may trade 6 and then 4.
    if (!Tradable(database, order, left, &tradable, error)) return false;
    if (tradable <= 0) continue;
    const bool buy = IsBuy(order.direction);
    const std::int64_t fill = Take(buy ? &book.offers : &book.bids, buy, order.price, tradable);
    if (fill <= 0) continue;
    // The order row gets the total, the journal and the position only this fill: 3 traded before
    // plus a fill of 4 stores 7 and journals 4.
    const std::int64_t business = order.business + fill;
    SqlStatement update(database, kFillOrderSql);
    update.Bind(1, order.serial)
        .Bind(2, business)
        .Bind(3, order.price)
        .Bind(4, std::string(1, FilledStatus(order.amount, business)));
    if (!update.Run()) return Fail(update, error);
    if (!JournalOrderEvent(database, stamp,
                           LegEvent(kJournalFill, order.serial, order.scheme_id,
                                    order.report_code, order.market, order.direction, order.price,
                                    fill),
                           error)) {
      return false;
    }
    if (!MovePosition(database, order, fill, error)) return false;
    if (!UpdateCombinedOrder(database, order, error)) return false;
    ++summary->orders;
    summary->amount += fill;
  }
  return true;
}

}  // namespace

OrderFiller::OrderFiller(std::string database) : database_(std::move(database)) {}

bool OrderFiller::RunCycle(FillSummary* summary, std::string* error) {
  *summary = FillSummary();
  TradingDatabase database;
  if (!database.Open(database_, error) || !database.Begin(error)) return false;
  // A failed commit is handled like a failed fill. The summary was counted up during the cycle, so
  // it is cleared to avoid reporting fills that were rolled back.
  if (!FillCycle(&database, trades_, summary, error) || !database.Commit(error)) {
    database.Rollback();
    *summary = FillSummary();
    return false;
  }
  return true;
}

}  // namespace host
