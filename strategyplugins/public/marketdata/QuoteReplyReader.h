// Reads the packed reply of "HQTRAN_BATCH" into QuoteRecords: the error
// check on its first row, then one record per row, filled by column name.
// The reply comes from outside and is trusted in nothing: it is decoded
// within its length only.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREPLYREADER_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREPLYREADER_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "marketdata/QuoteRecord.h"

// Quotes by report code, in ascending byte order of the code.
using QuoteMap = std::map<std::string, QuoteRecord>;

// Decodes the `length` bytes at `text` in place (the separators become
// NULs) and stores a record per row into `*quotes` under its report code;
// a later row with the same code replaces the earlier record.  A missing
// quote column is logged once per row and leaves its field zero or empty.
// Returns 0, or -1 (logged) when the reply is not in the packed form, is
// malformed, has no rows, or carries a non-zero ErrCode in its first row.
// `*quotes` is not cleared first and is left untouched on -1.
int ReadQuoteReply(char* text, std::size_t length, QuoteMap* quotes);

// Nodes taken out of a QuoteMap, kept to hold the records of a later reply
// without allocating them anew.
using QuoteNodes = std::vector<QuoteMap::node_type>;

// ReadQuoteReply that builds the records in nodes of `*spare` while it has
// any (a node it does not use stays there).
int ReadQuoteReply(char* text, std::size_t length, QuoteMap* quotes, QuoteNodes* spare);

// Replaces the records of `*quotes` with those of the reply: on 0 the map
// holds what ReadQuoteReply into an empty map gives, on -1 (logged as
// there) it is empty.  The first rows are built in the records held, over
// them, and the rest in nodes of `*spare` as above; when the rows bring the
// codes held, in their order, nothing is moved.  Nodes left over go to
// `*spare` (null: they are freed).
int RefreshQuotes(char* text, std::size_t length, QuoteMap* quotes, QuoteNodes* spare);

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREPLYREADER_H_
