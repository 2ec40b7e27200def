/*
 * Turns comma-separated lines into instruments, or stops at the first bad line with an error that
 * gives its number. LoadInstrumentFile takes the text from a file and DefaultInstruments writes
 * its own, and both pass it to ParseInstrumentList, so the same checks apply to either. The parser
 * makes a single pass and remembers the codes seen so far, which makes the order of lines matter.
 * The caller's list is replaced only when the whole text passes.
 */
#include "feed/Instrument.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace mdserver {
namespace {

const std::size_t kMaxCodeLength = 31;
const std::size_t kMaxNameLength = 31;

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) {
    const std::size_t first = field.find_first_not_of(" \t\r");
    const std::size_t last = field.find_last_not_of(" \t\r");
    fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
  }
  // getline reports no empty field after a final comma: "C,1," yields "C" and "1", and the third
  // field is added here so that the field count is right.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

bool ParseDouble(const std::string& text, double min, double max, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(text.c_str(), &end);
  // The end check refuses trailing characters as in "2.5x". NaN has to be refused here, as it
  // would pass both range comparisons below.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(number)) return false;
  if (number < min || number > max) return false;
  *value = number;
  return true;
}

bool ParseDays(const std::string& text, int* value) {
  double number = 0;
  // Going through a double accepts "25.0" as 25 and refuses 25.5; the range keeps the cast to int
  // exact.
  if (!ParseDouble(text, 1, 3650, &number) || number != std::floor(number)) return false;
  *value = static_cast<int>(number);
  return true;
}

bool ValidCode(const std::string& code) {
  if (code.empty() || code.size() > kMaxCodeLength) return false;
  for (char c : code) {
    // The cast keeps bytes from 0x80 up from counting as negative where char is signed; only
    // blanks, control characters and commas are refused.
    if (static_cast<unsigned char>(c) <= ' ' || c == ',') return false;
  }
  return true;
}

}  // namespace

bool ParseInstrumentList(const std::string& text, std::vector<Instrument>* out,
                         std::string* error) {
  std::vector<Instrument> instruments;
  std::set<std::string> codes;
  std::set<std::string> underlyings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Captures the line number by reference, so each message names the line being read when it is
  // called.
  auto fail = [&](const std::string& reason) {
    *error = "line " + std::to_string(number) + ": " + reason;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A '#' starts a comment anywhere, even inside a name.
    const std::size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    // Skipped lines still count in the numbering. Any line that passes has at least one field,
    // which fields[0] below relies on.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::vector<std::string> fields = SplitFields(line);
    Instrument instrument;
    const std::string& kind = fields[0];
    if (kind == "U") {
      if (fields.size() != 6) return fail("an underlying has 6 fields");
      instrument.kind = InstrumentKind::kUnderlying;
      if (!ParseDouble(fields[4], 0.001, 1e6, &instrument.start_price)) return fail("bad start price");
      if (!ParseDouble(fields[5], 0.01, 3.0, &instrument.volatility)) return fail("bad volatility");
    } else if (kind == "C" || kind == "P") {
      if (fields.size() != 7) return fail("an option has 7 fields");
      instrument.kind = kind == "C" ? InstrumentKind::kCall : InstrumentKind::kPut;
      instrument.underlying_code = fields[4];
      // Only underlyings from earlier lines are in this set, so an option can refer neither to a
      // later line nor to another option.
      if (underlyings.count(instrument.underlying_code) == 0) {
        return fail("underlying " + instrument.underlying_code + " is not listed before");
      }
      if (!ParseDouble(fields[5], 0.001, 1e6, &instrument.strike)) return fail("bad strike");
      if (!ParseDays(fields[6], &instrument.days_to_expiry)) return fail("bad days to expiry");
    } else {
      return fail("unknown kind '" + kind + "' (U, C or P)");
    }
    instrument.report_code = fields[1];
    instrument.market = fields[2];
    instrument.name = fields[3];
    if (!ValidCode(instrument.report_code)) return fail("bad report code");
    if (instrument.market.size() != 1) return fail("the market is one character");
    if (instrument.name.size() > kMaxNameLength) return fail("name longer than 31 bytes");
    // Codes are unique across the list, whatever the kind or market.
    if (!codes.insert(instrument.report_code).second) {
      return fail("report code " + instrument.report_code + " listed twice");
    }
    if (instrument.kind == InstrumentKind::kUnderlying) underlyings.insert(instrument.report_code);
    instruments.push_back(instrument);
  }
  if (instruments.empty()) {
    *error = "the instrument list is empty";
    return false;
  }
  *out = std::move(instruments);
  return true;
}

bool LoadInstrumentFile(const std::string& path, std::vector<Instrument>* out,
                        std::string* error) {
  // Binary mode may leave a carriage return at the line end; SplitFields trims it.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (!ParseInstrumentList(text.str(), out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

std::vector<Instrument> DefaultInstruments() {
  std::ostringstream list;
  list << "U,510050,1,50ETF,2.500,0.22\n";
  const int strikes[] = {2300, 2400, 2500, 2600, 2700};
  const int days[] = {25, 53};
  const char* months[] = {"1月", "2月"};
  // Two months, five strikes and a call and put each give 20 options, 10000001 to 10000020, with
  // calls on odd numbers and puts on even ones.
  int serial = 10000001;
  for (int m = 0; m < 2; ++m) {
    for (int strike : strikes) {
      for (int put = 0; put < 2; ++put) {
        char name[64];
        std::snprintf(name, sizeof name, "50ETF%s%s%d", put ? "沽" : "购", months[m], strike);
        // Strikes are kept in thousandths for the name and divided for the price: 2300 becomes
        // 2.3.
        list << (put ? "P," : "C,") << serial++ << ",1," << name << ",510050,"
             << strike / 1000.0 << "," << days[m] << "\n";
      }
    }
  }
  std::vector<Instrument> instruments;
  std::string error;
  // The result is not checked, so the lines built above must keep to the parser's rules; one
  // refused line would leave the list empty.
  ParseInstrumentList(list.str(), &instruments, &error);
  return instruments;
}

}  // namespace mdserver
