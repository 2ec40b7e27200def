/*
 * Writes orders and their cancellations to the order tables and journals each step. Storing draws
 * on an OrderNumbers that ReadOrderNumbers fills once and the store functions advance in memory,
 * so one instance must serve all orders of a transaction. Cancelling collects the matching rows,
 * then journals, updates and releases positions row by row in CancelRows. The Find functions only
 * read, and report a missing order through its found flag, not as a failure. Nothing here commits
 * or rolls back, so a false return can leave earlier writes for the caller to undo.
 */
#include "backend/OrderBook.h"

#include "backend/Journal.h"
#include "backend/OrderStatus.h"
#include "backend/Positions.h"

namespace host {
namespace {

// Yields the highest serial, group and report number in use. Group and report numbers each live in
// two tables, so the larger maximum counts: with 7 in tentrustscombi and 9 among the batches, the
// next group is 10. The inner coalesce matters because SQLite's two-argument max() is null as soon
// as one argument is null, as it would be for an empty table.
const char kNumbersSql[] =
    "select (select coalesce(max(l_entrust_serial_no), 0) from tentrusts), "
    "max((select coalesce(max(l_entrust_serial_no), 0) from tentrustscombi), "
    "    (select coalesce(max(l_batch_serial_no), 0) from tentrusts)), "
    "max((select coalesce(max(l_report_serial_no), 0) from tentrustscombi), "
    "    (select coalesce(max(l_report_serial_no), 0) from tentrusts))";

const char kInsertEntrustSql[] =
    "insert into tentrusts (l_entrust_serial_no, l_batch_serial_no, l_date, l_entrust_time, "
    "vc_inter_code, vc_report_code, c_market_no, l_fund_id, l_asset_id, l_basecombi_id, "
    "vc_stockholder_id, vc_seat_no, l_operator_no, c_entrust_direction, en_entrust_price, "
    "l_entrust_amount, c_entrust_status, l_report_serial_no, l_schema_id) "
    "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)";

const char kInsertCombiSql[] =
    "insert into tentrustscombi (l_entrust_serial_no, l_report_serial_no, l_date, "
    "l_entrust_time, vc_inter_code, vc_report_code, c_market_no, l_basecombi_id, l_operator_no, "
    "c_buy_direction, en_buy_price, l_buy_amount, c_sale_direction, en_sale_price, "
    "l_sale_amount, c_entrust_status) "
    "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";

const char kFindSingleSql[] =
    "select l_entrust_serial_no, c_entrust_status, l_operator_no, l_asset_id from tentrusts "
    "where l_entrust_serial_no = ?1 and c_market_no = ?2";
const char kFindCombiSql[] =
    "select l_entrust_serial_no, c_entrust_status, l_operator_no from tentrustscombi "
    "where l_entrust_serial_no = ?1 and c_market_no = ?2";
// The ordering makes the choice definite: if several rows share a report number, the reader takes
// the lowest serial.
const char kFindCombiByReportSql[] =
    "select l_entrust_serial_no, c_entrust_status, l_operator_no from tentrustscombi "
    "where l_report_serial_no = ?1 and c_market_no = ?2 order by l_entrust_serial_no";
const char kLegAssetsSql[] =
    "select l_asset_id from tentrusts where l_batch_serial_no = ?1 and c_market_no = ?2";

// Both select: serial, business amount, status, entrust amount, direction,
// combi, inter code.
const char kSingleForCancelSql[] =
    "select l_entrust_serial_no, l_business_amount, c_entrust_status, l_entrust_amount, "
    "c_entrust_direction, l_basecombi_id, vc_inter_code from tentrusts "
    "where l_entrust_serial_no = ?1";
// Legs are matched to their combined order by batch number and market together; ?1 serves as both
// the combined serial and the batch.
const char kLegsForCancelSql[] =
    "select t.l_entrust_serial_no, t.l_business_amount, t.c_entrust_status, "
    "t.l_entrust_amount, t.c_entrust_direction, t.l_basecombi_id, t.vc_inter_code "
    "from tentrusts t, tentrustscombi d where d.l_entrust_serial_no = ?1 "
    "and t.l_batch_serial_no = ?1 and t.c_market_no = d.c_market_no";
// The cancelled amount is worked out from the row itself: 10 ordered with 4 traded leaves 6.
const char kCancelEntrustSql[] =
    "update tentrusts set c_entrust_status = ?2, "
    "l_cancel_amount = l_entrust_amount - l_business_amount, vc_revoke_cause = ?3 "
    "where l_entrust_serial_no = ?1";
const char kCombiStatusSql[] =
    "update tentrustscombi set c_entrust_status = ?2 where l_entrust_serial_no = ?1";

bool Check(const SqlStatement& statement, std::string* error) {
  if (statement.ok()) return true;
  *error = statement.error();
  return false;
}

std::string StatusText(char status) { return std::string(1, status); }

// Writes one tentrusts row and its journal entry under the next serial, which advances only once
// both succeed. Batch and report number come from the caller and are not advanced here, so that
// two legs can share them.
bool InsertLeg(TradingDatabase* database, const OrderEntry& entry, const CheckedOrder& checked,
               const EntrustStamp& stamp, const OrderLeg& leg, std::int64_t batch,
               std::int64_t report, OrderNumbers* numbers, std::int64_t* serial,
               std::string* error) {
  SqlStatement insert(database, kInsertEntrustSql);
  insert.Bind(1, numbers->serial)
      .Bind(2, batch)
      .Bind(3, stamp.date)
      .Bind(4, stamp.time)
      .Bind(5, checked.inter_code)
      .Bind(6, entry.report_code)
      .Bind(7, entry.market_no)
      .Bind(8, checked.fund_id)
      .Bind(9, checked.asset_id)
      .Bind(10, checked.combi_id)
      .Bind(11, checked.stockholder)
      .Bind(12, checked.seat)
      .Bind(13, checked.operator_no)
      .Bind(14, leg.direction)
      .Bind(15, leg.price)
      .Bind(16, leg.amount)
      .Bind(17, StatusText(kStatusOnAcceptance))
      .Bind(18, report)
      .Bind(19, checked.scheme_id);
  if (!insert.Run()) return Check(insert, error);
  if (!JournalOrderEvent(database, stamp,
                         LegEvent(kJournalPlaced, numbers->serial, checked.scheme_id,
                                  entry.report_code, entry.market_no, leg.direction, leg.price,
                                  leg.amount),
                         error)) {
    return false;
  }
  *serial = numbers->serial++;
  return true;
}

// Moves the rows `select` finds (the columns of the ...ForCancelSql
// statements) that are live to their cancelled status; a closing row
// releases the frozen amount of its untraded rest.  `*traded` tells
// whether any of the rows traded.
bool CancelRows(TradingDatabase* database, SqlStatement* select, const std::string& cause,
                bool* traded, std::string* error) {
  // The rows are copied out first because the loop below updates the table being read, and SQLite
  // does not define whether a running select sees such changes.
  struct Leg {
    std::int64_t serial;
    std::int64_t business;
    std::string status;
    std::int64_t amount;
    std::string direction;
    std::int64_t combi;
    std::string inter_code;
  };
  std::vector<Leg> legs;
  while (select->Next()) {
    legs.push_back(Leg{select->Integer(0), select->Integer(1), select->Text(2),
                       select->Integer(3), select->Text(4), select->Integer(5),
                       select->Text(6)});
  }
  if (!Check(*select, error)) return false;
  *traded = false;
  EntrustStamp stamp;
  // One stamp serves all the legs, so the events of a cancel carry the same time; with no rows the
  // clock is not read.
  if (!legs.empty() && !ReadEntrustStamp(database, &stamp, error)) return false;
  SqlStatement update(database, kCancelEntrustSql);
  for (const Leg& leg : legs) {
    // Counted before the status test, so a leg that has already filled still marks its combined
    // order as traded.
    if (leg.business > 0) *traded = true;
    OrderEvent event;
    event.event = kJournalCancelAsked;
    event.serial = leg.serial;
    event.direction = leg.direction;
    event.remark = cause;
    // The request is journalled whatever the leg's status: a leg already final gets this event but
    // no cancelled one, and its row and position stay as they are.
    if (!JournalOrderEvent(database, stamp, event, error)) return false;
    if (!IsLiveStatus(leg.status)) continue;
    // The prepared update is reused for each leg, and SQLite refuses new bindings on a statement
    // that has run and not been reset.
    update.Reset();
    update.Bind(1, leg.serial).Bind(2, StatusText(CancelledStatus(leg.business))).Bind(3, cause);
    if (!update.Run()) return Check(update, error);
    event.event = kJournalCancelled;
    // The same event is reused with its code and amount changed. The amount is the untraded rest,
    // equal to what the update stores as cancelled and what is released below.
    event.amount = leg.amount - leg.business;
    if (!JournalOrderEvent(database, stamp, event, error)) return false;
    // A null flag means the direction closes no position, so there is nothing to release.
    const char* flag = ClosedPosition(leg.direction);
    if (flag != nullptr &&
        !ReleasePosition(database, PositionKey{leg.combi, leg.inter_code, flag},
                         leg.amount - leg.business, error)) {
      return false;
    }
  }
  return true;
}

// Takes the first row only and leaves the select standing on it, so the caller can still read
// further columns. No row is a success with found false; false is returned only for a statement
// error.
bool ReadStoredOrder(SqlStatement* select, StoredOrder* order, std::string* error) {
  *order = StoredOrder();
  if (select->Next()) {
    order->found = true;
    order->serial = select->Integer(0);
    order->status = select->Text(1);
    order->operator_no = select->Integer(2);
  }
  return Check(*select, error);
}

// Adds one asset unit per leg, repeats included, so a caller can test each leg. An order that was
// not found is left alone.
bool ReadLegAssets(TradingDatabase* database, const std::string& market, StoredOrder* order,
                   std::string* error) {
  if (!order->found) return true;
  SqlStatement assets(database, kLegAssetsSql);
  assets.Bind(1, order->serial).Bind(2, market);
  while (assets.Next()) order->asset_ids.push_back(assets.Integer(0));
  return Check(assets, error);
}

}  // namespace

bool ReadOrderNumbers(TradingDatabase* database, OrderNumbers* numbers, std::string* error) {
  SqlStatement select(database, kNumbersSql);
  const bool row = select.Next();  // an aggregate: always one row
  if (!Check(select, error)) return false;
  if (!row) {
    *error = "the order numbers cannot be read";
    return false;
  }
  // Empty tables give 0, so numbering starts at 1.
  numbers->serial = select.Integer(0) + 1;
  numbers->group = select.Integer(1) + 1;
  numbers->report = select.Integer(2) + 1;
  return true;
}

// Takes the batch from the caller and leaves numbers->group alone, so several single orders can
// share a batch; whoever picks the batch must also advance the group.
bool StoreSingleOrder(TradingDatabase* database, const OrderEntry& entry,
                      const CheckedOrder& checked, const EntrustStamp& stamp, std::int64_t batch,
                      OrderNumbers* numbers, std::int64_t* serial, std::string* error) {
  const std::int64_t report = numbers->report;
  if (!InsertLeg(database, entry, checked, stamp, entry.buy, batch, report, numbers, serial,
                 error)) {
    return false;
  }
  // Each single order uses up a report number of its own, whereas the two legs of a combined order
  // share one.
  ++numbers->report;
  return true;
}

// With serial 40, group 7 and report 12 next, the combined row is stored as 7 with report 12, and
// the buy and sale legs as 40 and 41, both with batch 7 and report 12. The next numbers are then
// 42, 8 and 13.
bool StoreCombinedOrder(TradingDatabase* database, const OrderEntry& entry,
                        const CheckedOrder& checked, const EntrustStamp& stamp,
                        OrderNumbers* numbers, std::int64_t* serial, std::string* error) {
  const std::int64_t group = numbers->group;
  const std::int64_t report = numbers->report;
  SqlStatement insert(database, kInsertCombiSql);
  insert.Bind(1, group)
      .Bind(2, report)
      .Bind(3, stamp.date)
      .Bind(4, stamp.time)
      .Bind(5, checked.inter_code)
      .Bind(6, entry.report_code)
      .Bind(7, entry.market_no)
      .Bind(8, checked.combi_id)
      .Bind(9, checked.operator_no)
      .Bind(10, entry.buy.direction)
      .Bind(11, entry.buy.price)
      .Bind(12, entry.buy.amount)
      .Bind(13, entry.sale.direction)
      .Bind(14, entry.sale.price)
      .Bind(15, entry.sale.amount)
      .Bind(16, StatusText(kStatusOnAcceptance));
  if (!insert.Run()) return Check(insert, error);
  // InsertLeg needs somewhere to put each leg's serial; the value is dropped, as the caller gets
  // the group number.
  std::int64_t leg_serial = 0;
  if (!InsertLeg(database, entry, checked, stamp, entry.buy, group, report, numbers, &leg_serial,
                 error) ||
      !InsertLeg(database, entry, checked, stamp, entry.sale, group, report, numbers,
                 &leg_serial, error)) {
    return false;
  }
  ++numbers->group;
  ++numbers->report;
  *serial = group;
  return true;
}

bool FindSingleOrder(TradingDatabase* database, std::int64_t serial, const std::string& market,
                     StoredOrder* order, std::string* error) {
  SqlStatement select(database, kFindSingleSql);
  select.Bind(1, serial).Bind(2, market);
  if (!ReadStoredOrder(&select, order, error)) return false;
  // ReadStoredOrder has stepped just once, so the row is still current and its fourth column,
  // present only in the single-order select, can be read.
  if (order->found) order->asset_ids.push_back(select.Integer(3));
  return true;
}

bool FindCombinedOrder(TradingDatabase* database, std::int64_t serial, const std::string& market,
                       StoredOrder* order, std::string* error) {
  SqlStatement select(database, kFindCombiSql);
  select.Bind(1, serial).Bind(2, market);
  return ReadStoredOrder(&select, order, error) && ReadLegAssets(database, market, order, error);
}

bool FindCombinedOrderByReport(TradingDatabase* database, std::int64_t report_serial,
                               const std::string& market, StoredOrder* order,
                               std::string* error) {
  SqlStatement select(database, kFindCombiByReportSql);
  select.Bind(1, report_serial).Bind(2, market);
  return ReadStoredOrder(&select, order, error) && ReadLegAssets(database, market, order, error);
}

// A serial without a row changes nothing and still succeeds. The traded flag is not needed, as
// there is no combined row to settle.
bool CancelSingleOrder(TradingDatabase* database, std::int64_t serial, const std::string& cause,
                       std::string* error) {
  SqlStatement select(database, kSingleForCancelSql);
  select.Bind(1, serial);
  bool traded = false;
  return CancelRows(database, &select, cause, &traded, error);
}

// The legs go first because their trades decide the combined status. The combined row is then
// updated without a look at its present status, even if no leg was live, so the caller must have
// checked that the order may be cancelled.
bool CancelCombinedOrder(TradingDatabase* database, std::int64_t serial, const std::string& cause,
                         std::string* error) {
  SqlStatement select(database, kLegsForCancelSql);
  select.Bind(1, serial);
  bool traded = false;
  if (!CancelRows(database, &select, cause, &traded, error)) return false;
  SqlStatement update(database, kCombiStatusSql);
  // The status depends on whether any leg traded, passed as 1 or 0: a buy leg with 5 traded and an
  // untouched sale leg give 1.
  update.Bind(1, serial).Bind(2, StatusText(CancelledStatus(traded ? 1 : 0)));
  return update.Run() || Check(update, error);
}

}  // namespace host
