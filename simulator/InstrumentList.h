// The instrument list of the market-data server, made from the run's
// database so that the feed quotes exactly the day's options and their
// underlyings (see standins/mdserver/feed/Instrument.h for the format).
#ifndef SIMULATOR_INSTRUMENTLIST_H_
#define SIMULATOR_INSTRUMENTLIST_H_

#include <string>

namespace sim {

// Volatility of every underlying of the feed.
constexpr double kFeedVolatility = 0.25;

// The list for the database `path`: one U line per underlying that has
// options, then one C or P line per option.  `count` receives the number of
// options.  Returns false with a message when the database cannot be read
// or lists no options.
bool BuildInstrumentList(const std::string& path, std::string* text, int* count,
                         std::string* error);

}  // namespace sim

#endif  // SIMULATOR_INSTRUMENTLIST_H_
