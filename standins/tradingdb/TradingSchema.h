// The trading database's schema: every table and column that the trading
// statements read or write, and what an order back end, a market-data
// server and the simulator keep beside them.  Column kinds follow their
// prefixes: l_ INTEGER, vc_ VARCHAR2(n), c_ CHAR(1) codes, en_ NUMBER.
#ifndef STANDINS_TRADINGDB_TRADINGSCHEMA_H_
#define STANDINS_TRADINGDB_TRADINGSCHEMA_H_

#include "qrydll/OracleErrors.h"

struct sqlite3;

namespace tradingdb {

// The statements that create the tables and indexes (no data).
extern const char kTradingSchemaSql[];

// The version that "select VerSion from v$instance" answers (a 10g server).
extern const char kServerVersion[];

// Creates every table of the schema and the account table of the query
// library on an empty database.
qrydll::Outcome CreateTradingSchema(sqlite3* db);

}  // namespace tradingdb

#endif  // STANDINS_TRADINGDB_TRADINGSCHEMA_H_
