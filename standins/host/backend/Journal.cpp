/*
 * Appends order events and quote requests to the journal tables with bound SQL inserts. Each entry
 * point first looks for its table and reports success without writing when it is absent, then
 * inserts one row and passes on any statement error. Callers build the event, with LegEvent or
 * field by field, and supply the stamp.
 */
#include "backend/Journal.h"

namespace host {
namespace {

const char kInsertEventSql[] =
    "insert into tjournal_order_event (l_date, l_time_ms, c_event, l_entrust_serial_no, "
    "l_schema_id, vc_report_code, c_market_no, c_entrust_direction, en_price, l_amount, "
    "vc_remark) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// A row that clashes with an existing one on a unique key takes its place instead of failing the
// insert.
const char kInsertRequestSql[] =
    "insert or replace into tjournal_quote_request (l_serial_no, l_date, l_time_ms, "
    "instrumentid, c_market_no) values (?1, ?2, ?3, ?4, ?5)";

// The table's name is bound as a value and looked up in SQLite's own catalogue, which, unlike an
// insert, works whether or not the table exists.
bool HasTable(TradingDatabase* database, const char* table) {
  SqlStatement select(database, "select 1 from sqlite_master where type = 'table' and name = ?1");
  select.Bind(1, std::string(table));
  return select.Next();
}

bool Check(const SqlStatement& statement, std::string* error) {
  if (statement.ok()) return true;
  *error = statement.error();
  return false;
}

}  // namespace

// The remark stays empty; a caller with a reason to record sets it afterwards.
OrderEvent LegEvent(char event, std::int64_t serial, std::int64_t scheme_id,
                    const std::string& report_code, const std::string& market_no,
                    const std::string& direction, double price, std::int64_t amount) {
  OrderEvent e;
  e.event = event;
  e.serial = serial;
  e.scheme_id = scheme_id;
  e.report_code = report_code;
  e.market_no = market_no;
  e.direction = direction;
  e.price = price;
  e.amount = amount;
  return e;
}

bool JournalOrderEvent(TradingDatabase* database, const EntrustStamp& stamp,
                       const OrderEvent& event, std::string* error) {
  // The lookup runs for each event, so no state about the schema is kept between calls.
  if (!HasTable(database, kJournalOrderTable)) return true;
  SqlStatement insert(database, kInsertEventSql);
  insert.Bind(1, stamp.date)
      .Bind(2, stamp.time_ms)
      .Bind(3, std::string(1, event.event))
      .Bind(4, event.serial)
      .Bind(5, event.scheme_id)
      .Bind(6, event.report_code)
      .Bind(7, event.market_no)
      .Bind(8, event.direction)
      .Bind(9, event.price)
      .Bind(10, event.amount)
      .Bind(11, event.remark);
  // Check is reached only when Run fails, and then copies the statement's error out.
  return insert.Run() || Check(insert, error);
}

bool JournalQuoteRequest(TradingDatabase* database, const EntrustStamp& stamp,
                         std::int64_t serial, const std::string& instrument_id,
                         const std::string& market_no, std::string* error) {
  if (!HasTable(database, kJournalRequestTable)) return true;
  SqlStatement insert(database, kInsertRequestSql);
  insert.Bind(1, serial)
      .Bind(2, stamp.date)
      .Bind(3, stamp.time_ms)
      .Bind(4, instrument_id)
      .Bind(5, market_no);
  return insert.Run() || Check(insert, error);
}

}  // namespace host
