// The request of "HQTRAN_BATCH" built field by field with CPacker's
// builder: the reference the plug-in's own writer (BuildQuoteRequestText)
// is checked against, for the tests and the benchmarks.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUESTBUILDER_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUESTBUILDER_H_

#include <map>
#include <string>

class CPacker;

// Fills the empty packer `request` with the columns vc_report_code and
// c_market_no and a row per entry of `options` (report code -> market
// number), in ascending byte order of the codes.  Returns false when the
// packer refused a column, a row or a value.
bool BuildQuoteRequest(const std::map<std::string, std::string>& options, CPacker* request);

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEREQUESTBUILDER_H_
