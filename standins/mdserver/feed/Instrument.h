// The instruments of the simulated feed and the file that lists them.
//
// One instrument per line, fields separated by ',', '#' starts a comment:
//   U,<report code>,<market>,<name>,<start price>,<volatility>
//   C,<report code>,<market>,<name>,<underlying code>,<strike>,<days to expiry>
//   P,... as C, for a put
// Names are in code page 936, as the system writes every text.
#ifndef STANDINS_MDSERVER_FEED_INSTRUMENT_H_
#define STANDINS_MDSERVER_FEED_INSTRUMENT_H_

#include <string>
#include <vector>

namespace mdserver {

enum class InstrumentKind { kUnderlying, kCall, kPut };

struct Instrument {
  InstrumentKind kind = InstrumentKind::kUnderlying;
  std::string report_code;
  std::string market;
  std::string name;
  // Underlyings.
  double start_price = 0;
  double volatility = 0;
  // Options.
  std::string underlying_code;
  double strike = 0;
  int days_to_expiry = 0;
};

// Parses an instrument list.  Returns true with the instruments; false with
// "line N: reason" in `error` for the first bad line (unknown kind, wrong
// field count, a number out of range, a duplicate code, an option whose
// underlying is not listed before it).  An empty list is an error.
bool ParseInstrumentList(const std::string& text, std::vector<Instrument>* out,
                         std::string* error);

// Reads and parses the file `path`.
bool LoadInstrumentFile(const std::string& path, std::vector<Instrument>* out,
                        std::string* error);

// The list used when no file is given: an ETF, calls and puts of two
// expiries around its price, on the Shanghai exchange.
std::vector<Instrument> DefaultInstruments();

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_FEED_INSTRUMENT_H_
