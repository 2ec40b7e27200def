// The market's entries in the rehearsal's journal (tjournal_market_quote,
// tradingdb/JournalSchema.h): after each market step, the quote of every
// option as tmarketquote holds it, stamped with the database clock to the
// millisecond.  A database without the journal tables journals nothing.
#ifndef SIMULATOR_MARKETJOURNAL_H_
#define SIMULATOR_MARKETJOURNAL_H_

#include <string>

namespace sim {

class SqliteFile;

// Copies the current quotes of tmarketquote into the journal.  Returns
// false with `*error` when the database fails.
bool JournalMarketQuotes(SqliteFile* db, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_MARKETJOURNAL_H_
