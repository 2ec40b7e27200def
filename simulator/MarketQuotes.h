// The market's quotes in the run's trading database.  The simulator keeps
// its own copy of the simulated market (the run's instruments and the same
// seed as the market-data server) and writes its option quotes into
// tmarketquote, where the back end's fills read them.  The copy steps
// once per fill pass, while the server steps once per request it serves,
// so the two walk the same way from the same start but are not in lock
// step: the prices the plug-in sees and those its orders trade against
// are close, not equal.  On a day's path (StepTo) the copy moves to the
// path's prices instead and writes the underlyings too, and the server
// serves these quotes from the database.
#ifndef SIMULATOR_MARKETQUOTES_H_
#define SIMULATOR_MARKETQUOTES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"

namespace sim {

class DayPath;
class SqliteFile;

// An option of the feed: its report code and market.
struct FeedOption {
  std::string report_code;
  std::string market;
};

class MarketQuotes {
 public:
  // REQUIRES: `instruments` as mdserver::ParseInstrumentList returns them.
  MarketQuotes(const std::vector<mdserver::Instrument>& instruments, std::uint64_t seed);
  MarketQuotes(const MarketQuotes&) = delete;
  MarketQuotes& operator=(const MarketQuotes&) = delete;

  // Moves the market one step on.
  void Step();
  // Moves the underlyings to where `path` has them at `seconds_of_day`.
  void StepTo(const DayPath& path, int seconds_of_day);

  // Writes the underlyings' quotes too (the market-data server then serves
  // the whole market from tmarketquote).
  void set_write_underlyings(bool write) { write_underlyings_ = write; }

  // Writes the current quote of every option into tmarketquote of `db`
  // (a row is made when missing), stamped `time_of_day` (hhmmss), in one
  // transaction.  Returns false with `*error`; nothing is stored then.
  bool Write(SqliteFile* db, long long time_of_day, std::string* error);

  const std::vector<FeedOption>& options() const { return options_; }

 private:
  mdserver::QuoteFeed feed_;
  std::vector<FeedOption> options_;
  std::vector<FeedOption> underlyings_;
  bool write_underlyings_ = false;
};

}  // namespace sim

#endif  // SIMULATOR_MARKETQUOTES_H_
