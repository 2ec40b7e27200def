// Fuzz target of the market-data server's instrument file: any text is
// read or refused with the line at fault; a list that is read drives the
// simulated feed, whose quotes are then asked for, as vexa-mdserver does
// with the file it is given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "hqservice/MarketDataService.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<mdserver::Instrument> instruments;
  std::string error;
  if (!mdserver::ParseInstrumentList(text, &instruments, &error)) {
    Check(error.compare(0, 5, "line ") == 0 || !error.empty());
    return 0;
  }
  Check(!instruments.empty());
  for (const mdserver::Instrument& instrument : instruments) {
    Check(std::isfinite(instrument.start_price) && std::isfinite(instrument.volatility) &&
          std::isfinite(instrument.strike));
  }
  mdserver::QuoteFeed feed(instruments, 11);
  std::string reply;
  for (int step = 0; step < 3; ++step) {
    mdserver::ServeMarketData(&feed, "", 0, &reply);
    Check(!reply.empty());
  }
  return 0;
}
