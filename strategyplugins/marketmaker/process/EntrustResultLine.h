// One per-order result line of an order reply ("EntrustMsg0", ...): fields
// separated by '|', numbered from 0.  A field beyond the last reads as
// empty, a number without leading digits as 0.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_ENTRUSTRESULTLINE_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_ENTRUSTRESULTLINE_H_

#include <string>

// Separator and field numbers of a result line (fields 0, 1 and 4 unused).
inline constexpr char kResultLineSeparator = '|';
inline constexpr int kResultFieldBatch = 2;
inline constexpr int kResultFieldSerial = 3;
inline constexpr int kResultFieldWarning = 5;
inline constexpr int kResultFieldFailed = 6;
inline constexpr int kResultFieldReason = 7;
inline constexpr int kResultFieldQuoteKey = 8;

struct EntrustResultLine {
  std::string batch;         // 委托批号
  std::string serial;        // 委托序号
  int warning = 0;           // not 0: accepted, but a warning-class risk rule was hit
  int failed = 0;            // not 0: the order failed
  std::string reason;        // why it failed
  int quoteRequestKey = 0;   // kept under the quote-request strategy
};

// Cuts `line` into its fields; numbers are read like atoi (clamped to the
// int range).
EntrustResultLine ParseEntrustResultLine(const std::string& line);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_ENTRUSTRESULTLINE_H_
