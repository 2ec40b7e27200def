// A synthetic journal of a trading day for the report's benchmark: the
// demo day's 60 options and one scheme per exchange (102 Shanghai, 203
// Shenzhen, 704 financial futures), the market stepping once a second
// through the continuous trading of the day (09:30-11:30, then 13:00 on,
// so a day of 4 hours has its lunch break), each scheme placing a buy and
// a sell on each of its options every 3 s and cancelling them 9 s later,
// a fill on one order in ten, and a quote request every 20 s.
#ifndef BENCH_REPORT_SYNTHETICDAY_H_
#define BENCH_REPORT_SYNTHETICDAY_H_

#include <cstdint>
#include <string>

namespace benchreport {

struct DaySize {
  std::int64_t events = 0;
  std::int64_t quotes = 0;
  std::int64_t requests = 0;
};

// Writes the day of `minutes` minutes of trading into the new file `path`.
bool WriteSyntheticDay(const std::string& path, int minutes, DaySize* size, std::string* error);

}  // namespace benchreport

#endif  // BENCH_REPORT_SYNTHETICDAY_H_
