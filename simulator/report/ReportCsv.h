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

#include <string>
#include <utility>
#include <vector>

#include "report/RunJournal.h"

namespace sim {
namespace report {

// (file name, content) of every CSV file.
std::vector<std::pair<std::string, std::string>> JournalCsvFiles(const RunJournal& journal);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

// "hh:mm:ss.mmm".
std::string ClockTextMs(std::int64_t time_ms);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_REPORTCSV_H_
