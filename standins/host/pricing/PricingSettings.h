// The settings of the host's pricing service, read from the file
// pricing.ini in the host's working directory (UTF-8, the INI form of the
// host's configuration, see config/IniText.h):
//
//   [pricing]
//   database = trading.db        # the SQLite trading database
//   rate = 0.03                  # risk-free rate, continuous, per year
//   dividend_yield = 0           # dividend or carry yield q, per year
//   volatility = 0.25            # of every underlying without its own
//   volatility.510050 = 0.22     # of the underlying with that vc_inter_code
//
// A relative database path is taken from the file's folder.  The host may
// give the database itself; the file's setting then replaces it.  Rates and
// yields lie in [-1, 1], volatilities in (0, 10]: fractions, not percent.
#ifndef STANDINS_HOST_PRICING_PRICINGSETTINGS_H_
#define STANDINS_HOST_PRICING_PRICINGSETTINGS_H_

#include <map>
#include <string>

namespace host {

// The settings file's name, in the host's working directory.
constexpr const char kPricingSettingsFile[] = "pricing.ini";

constexpr double kDefaultRiskFreeRate = 0.03;
constexpr double kDefaultDividendYield = 0.0;
constexpr double kDefaultVolatility = 0.25;

struct PricingSettings {
  std::string database;  // path of the SQLite file
  double rate = kDefaultRiskFreeRate;
  double dividend_yield = kDefaultDividendYield;
  double volatility = kDefaultVolatility;
  // By the underlying's vc_inter_code (GBK, as the database holds it).
  std::map<std::string, double> underlying_volatility;

  // The volatility of the underlying `target_code`: its own, else the
  // default.
  double VolatilityOf(const std::string& target_code) const;
};

// Reads the settings from `text` over the values `*settings` already holds
// (the defaults; a database given there makes the file's optional).
// `path` names the file in errors and its folder resolves a relative
// database path.  Returns false with "path:line: problem" in `*error` on
// the first problem, leaving `*settings` as it was.
bool ParsePricingSettings(const std::string& text, const std::string& path,
                          PricingSettings* settings, std::string* error);

// The same for the file `path` (a relative path is taken from the current
// directory); a missing or unreadable file is an error.
bool LoadPricingSettings(const std::string& path, PricingSettings* settings,
                         std::string* error);

// True when the settings file `path` exists (relative to the current
// directory).
bool PricingSettingsFileExists(const std::string& path);

}  // namespace host

#endif  // STANDINS_HOST_PRICING_PRICINGSETTINGS_H_
