/*
 * Turns the text of an INI file into pricing settings, laid over values the caller already holds.
 * Loading resolves the path, reads the file whole and passes its text to the parser, which checks
 * section and key structure and gives each entry to ReadEntry for its range check. Parsing works
 * on a copy that replaces the caller's settings only when the whole text is good. The lookup by
 * underlying then falls back to the general volatility.
 */
#include "pricing/PricingSettings.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "config/ConfigPaths.h"
#include "config/IniText.h"
#include "platform/file_system.h"
#include "text/TextEncoding.h"

namespace host {
namespace {

constexpr const char kPricingSection[] = "pricing";
constexpr const char kDatabaseKey[] = "database";
constexpr const char kRateKey[] = "rate";
constexpr const char kDividendYieldKey[] = "dividend_yield";
constexpr const char kVolatilityKey[] = "volatility";
constexpr const char kVolatilityPrefix[] = "volatility.";

// Both limits are themselves allowed. They also catch percentages written as numbers: a rate of 3
// meant as 3 % is refused.
constexpr double kMaxAbsoluteRate = 1.0;
constexpr double kMaxVolatility = 10.0;

// A line of 0 stands for a problem of the file as a whole, so the prefix is "pricing.ini: " rather
// than "pricing.ini:7: ".
std::string Where(const std::string& path, int line) {
  return line > 0 ? path + ":" + std::to_string(line) + ": " : path + ": ";
}

// A plain decimal number (digits, sign, point, exponent) that is finite.
bool ParseNumber(const std::string& text, double* value) {
  // strtod alone would also take leading blanks, hexadecimal, "inf" and "nan"; the character check
  // keeps these out.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  double parsed = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "1-2" stops at the second sign and fails. "1e999" overflows to
  // infinity and fails too.
  if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

std::string FromCurrentDirectory(const std::string& path) {
  return ResolveConfigPath(platform::GetCurrentDirectoryPath(), path);
}

bool ReadEntry(const std::string& path, const IniEntry& entry, PricingSettings* settings,
               std::string* error) {
  const std::string& key = entry.key;
  double number = 0.0;
  if (key == kDatabaseKey) {
    if (entry.value.empty()) {
      *error = Where(path, entry.line) + "'database' must name the trading database file";
      return false;
    }
    settings->database = ResolveConfigPath(FolderOfConfigFile(path), entry.value);
    return true;
  }
  if (key == kRateKey || key == kDividendYieldKey) {
    if (!ParseNumber(entry.value, &number) || std::fabs(number) > kMaxAbsoluteRate) {
      *error = Where(path, entry.line) + "'" + key +
               "' must be a fraction per year between -1 and 1 (0.03 for 3 %)";
      return false;
    }
    (key == kRateKey ? settings->rate : settings->dividend_yield) = number;
    return true;
  }
  // sizeof counts the terminating zero, so one is taken off: 11 characters for "volatility.".
  const std::size_t prefix_size = sizeof kVolatilityPrefix - 1;
  // A key shorter than the prefix compares unequal, so plain "volatility" is not taken for an
  // underlying's own entry.
  const bool own = key.compare(0, prefix_size, kVolatilityPrefix) == 0;
  if (key != kVolatilityKey && !own) {
    *error = Where(path, entry.line) + "unknown key '" + key + "' in [" + kPricingSection + "]";
    return false;
  }
  if (!ParseNumber(entry.value, &number) || number <= 0.0 || number > kMaxVolatility) {
    *error = Where(path, entry.line) + "'" + key +
             "' must be a fraction per year above 0 and at most 10 (0.25 for 25 %)";
    return false;
  }
  if (!own) {
    settings->volatility = number;
    return true;
  }
  std::string code;
  // The file is UTF-8 but the map is keyed in GBK, so the code is converted before it is stored. A
  // code that cannot be converted is an error, since no lookup could match it.
  if (key.size() == prefix_size ||
      !ConvertTextStrict(key.substr(prefix_size), kUtf8Encoding, kGbkEncoding, &code)) {
    *error = Where(path, entry.line) + "'" + key + "' must name an underlying after '" +
             kVolatilityPrefix + "'";
    return false;
  }
  // Assignment replaces a value that the caller's settings already held for this code.
  settings->underlying_volatility[code] = number;
  return true;
}

}  // namespace

double PricingSettings::VolatilityOf(const std::string& target_code) const {
  auto found = underlying_volatility.find(target_code);
  return found != underlying_volatility.end() ? found->second : volatility;
}

bool ParsePricingSettings(const std::string& text, const std::string& path,
                          PricingSettings* settings, std::string* error) {
  std::vector<IniSection> sections;
  int error_line = 0;
  std::string problem;
  if (!SplitIniText(text, &sections, &error_line, &problem)) {
    *error = Where(path, error_line) + problem;
    return false;
  }
  // Entries go into a copy, so an error halfway through leaves the caller's settings whole.
  PricingSettings parsed = *settings;
  bool seen = false;
  for (const IniSection& section : sections) {
    if (section.name != kPricingSection) {
      *error = Where(path, section.line) + "unknown section [" + section.name +
               "] (the pricing settings are in [" + kPricingSection + "])";
      return false;
    }
    if (seen) {
      *error = Where(path, section.line) + "[" + kPricingSection + "] given twice";
      return false;
    }
    seen = true;
    std::set<std::string> keys;
    for (const IniEntry& entry : section.entries) {
      // Keys are compared as written, before conversion; a repeat is refused instead of letting
      // the later value win.
      if (!keys.insert(entry.key).second) {
        *error = Where(path, entry.line) + "'" + entry.key + "' given twice";
        return false;
      }
      if (!ReadEntry(path, entry, &parsed, error)) return false;
    }
  }
  if (!seen) {
    *error = Where(path, 0) + "no [" + kPricingSection + "] section";
    return false;
  }
  // Checked after the merge, so a database already given by the caller is enough.
  if (parsed.database.empty()) {
    *error = Where(path, 0) + "[" + kPricingSection + "] lacks '" + kDatabaseKey +
             "' (the trading database file)";
    return false;
  }
  *settings = std::move(parsed);
  return true;
}

bool PricingSettingsFileExists(const std::string& path) {
  return platform::FileExists(FromCurrentDirectory(path));
}

bool LoadPricingSettings(const std::string& given_path, PricingSettings* settings,
                         std::string* error) {
  // The resolved path is used from here on, both in messages and as the base of a relative
  // database path.
  const std::string path = FromCurrentDirectory(given_path);
  if (!platform::FileExists(path)) {
    *error = Where(path, 0) + "does not exist";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = Where(path, 0) + "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail state on text, not the bad state on in, so it goes on to the
  // parser.
  if (in.bad()) {
    *error = Where(path, 0) + "cannot be read";
    return false;
  }
  return ParsePricingSettings(text.str(), path, settings, error);
}

}  // namespace host
