// The packed request of "HQTRAN_BATCH": the columns vc_report_code and
// c_market_no, one row per option in ascending byte order of its code.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUEST_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUEST_H_

#include <map>
#include <string>

class CPacker;

// Fills the empty packer `request` with the columns and a row per entry of
// `options` (report code -> market number).  Returns false when the
// packer refused a column, a row or a value.
bool BuildQuoteRequest(const std::map<std::string, std::string>& options, CPacker* request);

// Writes the text that BuildQuoteRequest and CPacker::Pack give for
// `options`, without its final NUL, into `*text` (its memory used again),
// with no copy of every value kept in between.  Returns false when the
// options are more than the text can hold rows.
bool BuildQuoteRequestText(const std::map<std::string, std::string>& options, std::string* text);

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUEST_H_
