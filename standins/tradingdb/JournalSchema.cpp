#include "tradingdb/JournalSchema.h"

#include <sqlite3.h>

#include <string>

namespace tradingdb {

const char kJournalSchemaSql[] = R"SQL(
create table if not exists tjournal_order_event (
  l_event_no INTEGER primary key,
  l_date INTEGER not null,
  l_time_ms INTEGER not null,
  c_event CHAR(1) not null,
  l_entrust_serial_no INTEGER not null default 0,
  l_schema_id INTEGER not null default 0,
  vc_report_code VARCHAR2(32) not null default '',
  c_market_no CHAR(1) not null default '',
  c_entrust_direction CHAR(1) not null default '',
  en_price NUMBER(18,4) not null default 0,
  l_amount INTEGER not null default 0,
  vc_remark VARCHAR2(255) not null default ''
);
create index if not exists tjournal_order_event_serial
  on tjournal_order_event (l_entrust_serial_no);
create table if not exists tjournal_market_quote (
  l_date INTEGER not null,
  l_time_ms INTEGER not null,
  vc_report_code VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  en_buy_price1 NUMBER(18,4) not null default 0,
  l_buy_amount1 INTEGER not null default 0,
  en_sale_price1 NUMBER(18,4) not null default 0,
  l_sale_amount1 INTEGER not null default 0,
  en_last_price NUMBER(18,4) not null default 0
);
create table if not exists tjournal_quote_request (
  l_serial_no INTEGER primary key,
  l_date INTEGER not null,
  l_time_ms INTEGER not null,
  instrumentid VARCHAR2(32) not null,
  c_market_no CHAR(1) not null
);
)SQL";

qrydll::Outcome RunSchemaSql(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string detail = error ? error : "";
    sqlite3_free(error);
    return qrydll::Outcome::Failure(
        qrydll::OracleCodeForSqlite(sqlite3_extended_errcode(db), detail), detail);
  }
  return qrydll::Outcome::Success();
}

qrydll::Outcome CreateJournalTables(sqlite3* db) { return RunSchemaSql(db, kJournalSchemaSql); }

}  // namespace tradingdb
