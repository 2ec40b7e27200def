// The host configuration of the test desk: one shipped scheme per exchange
// (Shanghai "1", Shenzhen "2", financial futures "7") with short order and
// cancel intervals, all schemes taking turns on one thread so that every
// run asks the market-data server the same questions in the same order.
// Its paths are written with "\", as a desk writes them, and serve both
// targets.
#ifndef TESTS_WINDOWS_DESKCONFIG_H_
#define TESTS_WINDOWS_DESKCONFIG_H_

#include <string>
#include <vector>

#include "SchemeInfo.h"

namespace wintest {

struct DeskTiming {
  int order_interval_s = 3;
  int cancel_interval_s = 5;
  int period_ms = 500;
  int cycles = 24;
};

struct DeskConfig {
  std::string text;                     // host.ini
  std::vector<sim::SchemeInfo> schemes;  // as the host reads them
};

// The shipped schemes the desk runs, one per exchange.
extern const char* const kDeskSchemeFiles[3];

// `scheme_text` with the order and cancel intervals of its BasicParam
// replaced.  Returns false when it has no BasicParam line of 12 fields.
bool WithIntervals(const std::string& scheme_text, int order_interval_s, int cancel_interval_s,
                   std::string* changed);

// Builds host.ini for `timing`.  Returns false with a message.
bool MakeDeskConfig(const DeskTiming& timing, DeskConfig* config, std::string* error);

}  // namespace wintest

#endif  // TESTS_WINDOWS_DESKCONFIG_H_
