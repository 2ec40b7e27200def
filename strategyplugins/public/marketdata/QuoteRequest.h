// The packed request of "HQTRAN_BATCH": the columns vc_report_code and
// c_market_no, one row per option in ascending byte order of its code.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUEST_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUEST_H_

#include <map>
#include <string>

// Writes the packed request of `options` (report code -> market number):
// the columns, then a row per entry, byte for byte what CPacker's builder
// packs for them, without its final NUL, into `*text` (its memory used
// again), with no copy of every value kept in between.  Returns false when
// the options are more than the text can hold rows.
bool BuildQuoteRequestText(const std::map<std::string, std::string>& options, std::string* text);

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUEST_H_
