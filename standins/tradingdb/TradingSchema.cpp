#include "tradingdb/TradingSchema.h"

#include <sqlite3.h>

#include <string>

#include "qrydll/AccountTable.h"
#include "tradingdb/JournalSchema.h"

namespace tradingdb {

// The schema only creates v$instance and leaves it empty, so this text is answered to a version
// query only after a row carrying it has been inserted. Its ten characters fit the VARCHAR2(17) of
// the version column, though SQLite would not enforce that length. The header's extern declaration
// gives the constant external linkage; without that include, a const array at namespace scope
// would be private to this source.
const char kServerVersion[] = "10.2.0.1.0";

// Codes used in the tables:
//   c_market_no         '1' Shanghai, '2' Shenzhen, '7' financial futures
//   c_stock_type        '(' call option, ')' put option, 'J' fund, 'Z' index
//   c_warrant_type      '1' call, '2' put
//   c_stop_flag         '1' suspended, '2' trading
//   c_open_flag         '1' the scheme quotes the option, '0' it does not
//   c_quote_now         '1' quote now, '0' not
//   c_reply_flag        '0' quote request not answered, '1' answered
//   c_position_flag     'g' long, 'h' short
//   c_entrust_direction 'V' buy to open, 'Y' buy to close, 'X' sell to open,
//                       'W' sell to close
//   c_entrust_status    '1' not reported, '2' waiting to report, '3' reporting,
//                       '4' reported, '5' rejected, '6' partly filled,
//                       '7' filled, '8' partly cancelled, '9' cancelled
//                       (the cancel statements select 1, 2, 3, 4 and 6)
//   l_entrust_time      hhmmss; l_date, l_init_date, l_exercise_date yyyymmdd
//   tradingday          'yyyy-mm-dd'; forquotetime 'hh24:mi:ss'
// The time-out statements and the market's fills look for the live orders
// (status 1, 2, 3, 4, 6) of a combination and market: tentrusts_live finds
// them without reading the day's filled and cancelled ones; the report
// serial numbers, which each order takes the next of, have an index each.
// Texts that the statements join with || are NOT NULL: SQLite's || gives
// NULL where Oracle's treats NULL as an empty text.
const char kTradingSchemaSql[] = R"SQL(
create table tsysteminfo (
  l_init_date INTEGER not null,
  vc_system_name VARCHAR2(64) not null default ''
);
create table tstockinfo (
  vc_inter_code VARCHAR2(32) primary key,
  vc_report_code VARCHAR2(32) not null,
  vc_stock_name VARCHAR2(64) not null default '',
  c_market_no CHAR(1) not null,
  c_stock_type CHAR(1) not null,
  c_stop_flag CHAR(1) not null default '2',
  en_last_price NUMBER(18,4) not null default 0,
  en_pre_close_price NUMBER(18,4) not null default 0,
  en_uplimited_price NUMBER(18,4) not null default 0,
  en_downlimited_price NUMBER(18,4) not null default 0,
  en_price_step NUMBER(18,4) not null default 0.0001
);
create index tstockinfo_report on tstockinfo (vc_report_code, c_market_no);
create table toptionproperty (
  vc_inter_code VARCHAR2(32) primary key,
  vc_target_code VARCHAR2(32) not null,
  l_exercise_date INTEGER not null,
  en_exercise_price NUMBER(18,4) not null,
  c_warrant_type CHAR(1) not null,
  l_multiple INTEGER not null default 10000
);
create index toptionproperty_target on toptionproperty (vc_target_code, l_exercise_date);
create table tcl_vexaaccount (
  vc_inter_code VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  l_fund_id INTEGER not null,
  l_asset_id INTEGER not null,
  l_basecombi_id INTEGER not null,
  vc_stockholder_id VARCHAR2(32) not null,
  vc_seat_no VARCHAR2(32) not null,
  primary key (vc_inter_code, l_basecombi_id)
);
create table tcl_optstkschema (
  l_schema_id INTEGER primary key,
  vc_schema_name VARCHAR2(64) not null,
  c_market_no CHAR(1) not null,
  l_run_strategy INTEGER not null,
  l_fund_id INTEGER not null,
  l_asset_id INTEGER not null,
  l_basecombi_id INTEGER not null,
  vc_stockholder_id VARCHAR2(32) not null,
  vc_seat_no VARCHAR2(32) not null,
  l_operator_no INTEGER not null
);
create table tcl_optstkschemadetail (
  l_schema_id INTEGER not null,
  vc_inter_code VARCHAR2(32) not null,
  c_open_flag CHAR(1) not null default '1',
  primary key (l_schema_id, vc_inter_code)
);
create table tcl_optstkreportdetail (
  vc_inter_code VARCHAR2(32) primary key,
  c_quote_now CHAR(1) not null default '0'
);
create table tfutureoptionquote (
  l_serial_no INTEGER primary key,
  instrumentid VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  tradingday VARCHAR2(10) not null,
  forquotetime VARCHAR2(8) not null,
  forquotesysid VARCHAR2(32) not null default '',
  c_reply_flag CHAR(1) not null default '0'
);
create index tfutureoptionquote_instrument on tfutureoptionquote (instrumentid, c_market_no);
create table tentrusts (
  l_entrust_serial_no INTEGER primary key,
  l_batch_serial_no INTEGER not null default 0,
  l_date INTEGER not null,
  l_entrust_time INTEGER not null,
  vc_inter_code VARCHAR2(32) not null,
  vc_report_code VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  l_fund_id INTEGER not null default 0,
  l_asset_id INTEGER not null default 0,
  l_basecombi_id INTEGER not null,
  vc_stockholder_id VARCHAR2(32) not null default '',
  vc_seat_no VARCHAR2(32) not null default '',
  l_operator_no INTEGER not null default 0,
  c_entrust_direction CHAR(1) not null,
  en_entrust_price NUMBER(18,4) not null,
  l_entrust_amount INTEGER not null,
  l_business_amount INTEGER not null default 0,
  en_business_price NUMBER(18,4) not null default 0,
  l_cancel_amount INTEGER not null default 0,
  c_entrust_status CHAR(1) not null,
  l_report_serial_no INTEGER not null default 0,
  l_schema_id INTEGER not null default 0,
  vc_revoke_cause VARCHAR2(64) not null default ''
);
create index tentrusts_live on tentrusts (c_entrust_status, l_basecombi_id, c_market_no);
create index tentrusts_batch on tentrusts (l_batch_serial_no);
create index tentrusts_report on tentrusts (l_report_serial_no);
create table tentrustscombi (
  l_entrust_serial_no INTEGER primary key,
  l_report_serial_no INTEGER not null default 0,
  l_date INTEGER not null,
  l_entrust_time INTEGER not null,
  vc_inter_code VARCHAR2(32) not null,
  vc_report_code VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  l_basecombi_id INTEGER not null,
  l_operator_no INTEGER not null default 0,
  c_buy_direction CHAR(1) not null,
  en_buy_price NUMBER(18,4) not null,
  l_buy_amount INTEGER not null,
  c_sale_direction CHAR(1) not null,
  en_sale_price NUMBER(18,4) not null,
  l_sale_amount INTEGER not null,
  c_entrust_status CHAR(1) not null
);
create index tentrustscombi_report on tentrustscombi (l_report_serial_no, c_market_no);
create table tunitstock (
  l_basecombi_id INTEGER not null,
  vc_inter_code VARCHAR2(32) not null,
  c_position_flag CHAR(1) not null,
  l_fund_id INTEGER not null default 0,
  l_asset_id INTEGER not null default 0,
  vc_stockholder_id VARCHAR2(32) not null default '',
  l_current_amount INTEGER not null default 0,
  l_frozen_amount INTEGER not null default 0,
  l_unfrozen_amount INTEGER not null default 0,
  primary key (l_basecombi_id, vc_inter_code, c_position_flag)
);
create table pvuserpassword (
  l_user_type INTEGER not null,
  vc_user_name VARCHAR2(30) not null,
  vc_password VARCHAR2(64) not null,
  primary key (l_user_type, vc_user_name)
);
create table "v$instance" (
  version VARCHAR2(17) not null,
  instance_name VARCHAR2(16) not null,
  host_name VARCHAR2(64) not null
);
create table tmarketquote (
  vc_report_code VARCHAR2(32) not null,
  c_market_no CHAR(1) not null,
  en_last_price NUMBER(18,4) not null default 0,
  en_pre_close_price NUMBER(18,4) not null default 0,
  en_uplimited_price NUMBER(18,4) not null default 0,
  en_downlimited_price NUMBER(18,4) not null default 0,
  en_buy_price1 NUMBER(18,4) not null default 0,
  en_buy_price2 NUMBER(18,4) not null default 0,
  en_buy_price3 NUMBER(18,4) not null default 0,
  en_buy_price4 NUMBER(18,4) not null default 0,
  en_buy_price5 NUMBER(18,4) not null default 0,
  l_buy_amount1 INTEGER not null default 0,
  l_buy_amount2 INTEGER not null default 0,
  l_buy_amount3 INTEGER not null default 0,
  l_buy_amount4 INTEGER not null default 0,
  l_buy_amount5 INTEGER not null default 0,
  en_sale_price1 NUMBER(18,4) not null default 0,
  en_sale_price2 NUMBER(18,4) not null default 0,
  en_sale_price3 NUMBER(18,4) not null default 0,
  en_sale_price4 NUMBER(18,4) not null default 0,
  en_sale_price5 NUMBER(18,4) not null default 0,
  l_sale_amount1 INTEGER not null default 0,
  l_sale_amount2 INTEGER not null default 0,
  l_sale_amount3 INTEGER not null default 0,
  l_sale_amount4 INTEGER not null default 0,
  l_sale_amount5 INTEGER not null default 0,
  l_update_time INTEGER not null default 0,
  primary key (vc_report_code, c_market_no)
);
)SQL";

qrydll::Outcome CreateTradingSchema(sqlite3* db) {
  const qrydll::Outcome tables = RunSchemaSql(db, kTradingSchemaSql);
  if (!tables.ok()) return tables;
  const qrydll::Outcome journal = CreateJournalTables(db);
  if (!journal.ok()) return journal;
  return qrydll::CreateAccountTable(db);
}

}  // namespace tradingdb
