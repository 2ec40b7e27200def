// The journal of a rehearsal: what happened, with times to the
// millisecond, in tables of the stand-ins' own beside the trading tables
// (the plug-in never reads them).
//
//   tjournal_order_event    every order event of the trading back end (its
//                           codes: backend/Journal.h); l_schema_id the
//                           scheme that placed the order
//   tjournal_market_quote   each market step's quote per option: best bid and
//                           ask with their amounts, and the last price
//   tjournal_quote_request  each quote request at its arrival
//
// l_time_ms is the time of day of the database clock in milliseconds
// since midnight; l_date the trading date (yyyymmdd).
#ifndef STANDINS_TRADINGDB_JOURNALSCHEMA_H_
#define STANDINS_TRADINGDB_JOURNALSCHEMA_H_

#include "qrydll/OracleErrors.h"

struct sqlite3;

namespace tradingdb {

extern const char kJournalSchemaSql[];

// Runs the statements of `sql` on `db`; a failure carries SQLite's reason
// as an Oracle error.
qrydll::Outcome RunSchemaSql(sqlite3* db, const char* sql);

// Creates the journal tables of `db` where they are missing (a trading
// database of an older build gains them).
qrydll::Outcome CreateJournalTables(sqlite3* db);

}  // namespace tradingdb

#endif  // STANDINS_TRADINGDB_JOURNALSCHEMA_H_
