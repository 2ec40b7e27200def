/*
 * Builds the desk's host.ini as text: fixed host and identity sections, then the shipped schemes
 * with their intervals replaced. The finished text goes through the host's own parser, and the
 * scheme list is taken from that result, so both describe the same configuration. The caller's
 * config is written only after everything has succeeded.
 */
#include "DeskConfig.h"

#include <sstream>

#include "HostRunConfig.h"
#include "ShippedSchemes.h"
#include "config/HostConfig.h"

namespace wintest {

const char* const kDeskSchemeFiles[3] = {"shanghai-price-modifier.ini",
                                         "shenzhen-ratio-modifier.ini", "cffex-quote-answers.ini"};

namespace {

const char kBasicParamKey[] = "strategy.BasicParam = ";
constexpr std::size_t kBasicParamFields = 12;
// Positions within the "|" separated value; only the two intervals are replaced.
enum BasicParamField { kRunStrategy, kOrderInterval, kCancelInterval };

// Empty fields are kept, so "a||b" gives three and "" gives one; the check for 12 fields relies on
// this.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

bool WithIntervals(const std::string& scheme_text, int order_interval_s, int cancel_interval_s,
                   std::string* changed) {
  std::istringstream lines(scheme_text);
  std::string line;
  std::string out;
  bool found = false;
  while (std::getline(lines, line)) {
    // sizeof counts the closing NUL, hence the - 1. The key must start the line with exactly this
    // spacing.
    if (line.compare(0, sizeof kBasicParamKey - 1, kBasicParamKey) == 0) {
      std::vector<std::string> fields = Split(line.substr(sizeof kBasicParamKey - 1), '|');
      if (fields.size() != kBasicParamFields) return false;
      fields[kOrderInterval] = std::to_string(order_interval_s);
      fields[kCancelInterval] = std::to_string(cancel_interval_s);
      line = kBasicParamKey;
      // With intervals 3 and 5, a value starting "1|10|20|" becomes "1|3|5|"; the other fields
      // pass through unchanged.
      for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "|" : "") + fields[i];
      found = true;
    }
    // getline drops the line end, so one is added back, even to a last line that had none.
    out += line + "\n";
  }
  if (!found) return false;
  *changed = out;
  return true;
}

bool MakeDeskConfig(const DeskTiming& timing, DeskConfig* config, std::string* error) {
  std::string text =
      "# The test desk: the same file for the Windows host and the Linux host.\n"
      "[host]\n"
      "workdir = desk\n"
      "event_log = log\\host-events.log\n"
      "period_ms = " + std::to_string(timing.period_ms) + "\n"
      "cycles = " + std::to_string(timing.cycles) + "\n"
      "threads = single\n"
      "database = desk\\trading.db\n"
      "\n[identity]\n";
  text += std::string("ip = ") + sim::kRunIdentityIp + "\n";
  text += std::string("mac = ") + sim::kRunIdentityMac + "\n";
  text += std::string("harddisk = ") + sim::kRunIdentityHarddisk + "\n";
  for (const char* file : kDeskSchemeFiles) {
    // Stays null when no shipped scheme has this file name, which is reported together with a
    // missing BasicParam line.
    const sim::ShippedScheme* shipped = nullptr;
    for (const sim::ShippedScheme& scheme : sim::ShippedSchemes()) {
      if (scheme.file_name == file) shipped = &scheme;
    }
    std::string scheme;
    if (shipped == nullptr ||
        !WithIntervals(shipped->text, timing.order_interval_s, timing.cancel_interval_s, &scheme)) {
      *error = std::string("no shipped scheme ") + file + " with a BasicParam line";
      return false;
    }
    text += "\n" + scheme;
  }
  host::HostConfig parsed;
  host::ConfigError config_error;
  if (!host::ParseHostConfig(text, "host.ini", &parsed, &config_error)) {
    *error = "the desk's host.ini is no valid configuration: " + config_error.ToString();
    return false;
  }
  config->text = text;
  config->schemes = sim::SchemesOfHostConfig(parsed);
  return true;
}

}  // namespace wintest
