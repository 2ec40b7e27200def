// The journal as CSV files a desk loads into its own tools (GBK, a header
// line, times "hh:mm:ss.mmm" of the trading day):
//   journal-orders.csv          one line per order: scheme, option, side,
//                               price, amount, placed, filled, cancelled, ended
//   journal-order-events.csv    every order event
//   journal-fills.csv           the fills
//   journal-quotes.csv          the market's quote per option and step
//   journal-quote-requests.csv  the quote requests at their arrival
#ifndef SIMULATOR_REPORT_REPORTCSV_H_
#define SIMULATOR_REPORT_REPORTCSV_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "report/RunJournal.h"

namespace sim {
namespace report {

// Forms the CSV files one after the other and hands each to `take` (file
// name, content), so that only one is held at a time; `take` returns false
// to stop.  Returns false when it stopped.
using CsvTaker = std::function<bool(const std::string& name, const std::string& content)>;
bool ForEachJournalCsv(const RunJournal& journal, const CsvTaker& take);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

// "hh:mm:ss.mmm".
std::string ClockTextMs(std::int64_t time_ms);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_REPORTCSV_H_
