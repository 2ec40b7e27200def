// Builds packed replies of "HQTRAN_BATCH" for the tests: the columns as
// the service sends them (or with some left out), rows given as values by
// column name.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREPLYBUILDER_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREPLYBUILDER_H_

#include <map>
#include <string>
#include <vector>

using QuoteRow = std::map<std::string, std::string>;

// Every column of a full reply: ErrCode, ErrMsg and the quote columns.
std::vector<std::string> FullReplyColumns();

// The packed text (without its final NUL) of `rows` under `columns`; a
// column missing from a row is an empty value.
std::string PackReply(const std::vector<std::string>& columns, const std::vector<QuoteRow>& rows);

// A row with every quote column set to a value of its own.
QuoteRow SampleQuoteRow(const std::string& report_code, int seed);

// `columns` without `name`.
std::vector<std::string> Without(std::vector<std::string> columns, const std::string& name);

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREPLYBUILDER_H_
