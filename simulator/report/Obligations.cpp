/*
 * Reads the obligations text into one set of defaults and one full set for each market section.
 * ParseObligations applies the defaults first and requires each known setting there, then lets a
 * market section overwrite a copy of them. ApplySection looks up each key in the table of Setters,
 * whose functions check a value and store it, and it keeps the text and source for the report. The
 * caller's file is assigned only after the whole text has passed.
 */
#include "report/Obligations.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "config/IniText.h"

namespace sim {
namespace report {
namespace {

const char kDefaultsSection[] = "obligations";
const char kMarketSectionPrefix[] = "market ";
const char kSourceSuffix[] = ".source";
const char kWholeRun[] = "whole-run";
const char kNoMeasure[] = "none";
const char kSchemeCap[] = "scheme";
constexpr std::int64_t kMsPerMinute = 60000;
constexpr std::int64_t kMinutesPerDay = 24 * 60;

bool ParseShare(const std::string& text, double* value) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, because strtod then stops at the terminating null as if it had
  // read a number. The range is tested in the negative so that "nan", which strtod accepts, is
  // refused.
  if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return false;
  *value = v;
  return true;
}

bool ParseSeconds(const std::string& text, double* value) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The same tests as in ParseShare, with one day in seconds as the upper limit.
  if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 86400.0)) return false;
  *value = v;
  return true;
}

bool ParseCount(const std::string& text, std::int64_t* value) {
  // Digits only, so signs and spaces are refused; at most nine of them keeps the value at
  // 999999999 or less, which cannot overflow.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
      text.size() > 9) {
    return false;
  }
  *value = std::atoll(text.c_str());
  return true;
}

// "hh:mm" into minutes of the day.
bool ParseClock(const std::string& text, std::int64_t* minutes) {
  // The length is checked first, which makes the fixed positions below valid.
  if (text.size() != 5 || text[2] != ':') return false;
  for (int i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int h = (text[0] - '0') * 10 + (text[1] - '0');
  const int m = (text[3] - '0') * 10 + (text[4] - '0');
  // "24:00" passes as 1440 so that a window can end at midnight; "24:01" does not.
  if (h > 24 || m > 59 || h * 60 + m > kMinutesPerDay) return false;
  *minutes = h * 60 + m;
  return true;
}

// "hh:mm-hh:mm,hh:mm-hh:mm" in increasing order, none empty.
bool ParseWindows(const std::string& text, std::vector<TimeSpan>* windows) {
  std::vector<TimeSpan> read;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ',')) {
    const std::size_t dash = item.find('-');
    std::int64_t from = 0, to = 0;
    // "09:30-11:30" is read as minutes 570 and 690 and stored as [34200000, 41400000). A window
    // may begin just where the one before it ends, but one that runs past midnight is refused,
    // since its end is not after its beginning.
    if (dash == std::string::npos || !ParseClock(item.substr(0, dash), &from) ||
        !ParseClock(item.substr(dash + 1), &to) || to <= from ||
        (!read.empty() && from * kMsPerMinute < read.back().second)) {
      return false;
    }
    read.emplace_back(from * kMsPerMinute, to * kMsPerMinute);
  }
  if (read.empty()) return false;
  *windows = read;
  return true;
}

using Setter = std::function<bool(const std::string& value, Obligations* o)>;

// The table also defines what a complete file is: a setting added here becomes required in the
// defaults section. "spread_cap" accepts a single word and fills no field of its own; its text is
// kept in `settings` by ApplySection.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"windows", [](const std::string& v, Obligations* o) { return ParseWindows(v, &o->windows); }},
      {"outside_windows",
       [](const std::string& v, Obligations* o) {
         if (v != kWholeRun && v != kNoMeasure) return false;
         o->whole_run_outside_windows = v == kWholeRun;
         return true;
       }},
      {"presence_share",
       [](const std::string& v, Obligations* o) { return ParseShare(v, &o->presence_share); }},
      {"options_share",
       [](const std::string& v, Obligations* o) { return ParseShare(v, &o->options_share); }},
      {"spread_cap", [](const std::string& v, Obligations*) { return v == kSchemeCap; }},
      {"spread_share",
       [](const std::string& v, Obligations* o) { return ParseShare(v, &o->spread_share); }},
      {"min_size", [](const std::string& v, Obligations* o) { return ParseCount(v, &o->min_size); }},
      {"size_share",
       [](const std::string& v, Obligations* o) { return ParseShare(v, &o->size_share); }},
      {"request_window_s",
       [](const std::string& v, Obligations* o) { return ParseSeconds(v, &o->request_window_s); }},
      {"request_hold_s",
       [](const std::string& v, Obligations* o) { return ParseSeconds(v, &o->request_hold_s); }},
      {"request_share",
       [](const std::string& v, Obligations* o) { return ParseShare(v, &o->request_share); }},
  };
  return setters;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // `end`.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Applies the entries of `section` over `*o`.
bool ApplySection(const host::IniSection& section, const std::string& where, Obligations* o,
                  std::string* error) {
  auto fail = [&](int line, const std::string& problem) {
    *error = where + ":" + std::to_string(line) + ": " + problem;
    return false;
  };
  // Line numbers by setting name, for this section alone: a source inherited from the defaults
  // does not cover a figure replaced in a market section.
  std::map<std::string, int> set_here;
  std::map<std::string, int> sourced_here;
  for (const host::IniEntry& entry : section.entries) {
    if (EndsWith(entry.key, kSourceSuffix)) {
      // sizeof counts the terminating null, hence the 1 taken off: "min_size.source" has 15
      // characters and loses 7, which leaves "min_size".
      const std::string name = entry.key.substr(0, entry.key.size() - (sizeof kSourceSuffix - 1));
      if (Setters().count(name) == 0) return fail(entry.line, "no setting '" + name + "'");
      if (entry.value.empty()) return fail(entry.line, "'" + entry.key + "' is empty");
      // The source may stand before or after its setting, as the two are matched only after the
      // loop. A source without a figure is accepted and replaces the inherited one.
      o->settings[name].second = entry.value;
      sourced_here[name] = entry.line;
      continue;
    }
    const auto setter = Setters().find(entry.key);
    if (setter == Setters().end()) return fail(entry.line, "unknown setting '" + entry.key + "'");
    if (!setter->second(entry.value, o)) {
      return fail(entry.line, "'" + entry.key + "' cannot be '" + entry.value + "'");
    }
    o->settings[entry.key].first = entry.value;
    set_here[entry.key] = entry.line;
  }
  // A figure given here needs its source here.
  for (const auto& set : set_here) {
    if (sourced_here.count(set.first) == 0) {
      return fail(set.second, "'" + set.first + "' has no '" + set.first + kSourceSuffix +
                                  "' (where the figure comes from, or that it is the desk's to "
                                  "confirm)");
    }
  }
  return true;
}

}  // namespace

const Obligations& ObligationsFile::For(const std::string& market) const {
  const auto found = by_market.find(market);
  // An exchange without a section of its own is judged by the defaults.
  return found != by_market.end() ? found->second : defaults;
}

bool ParseObligations(const std::string& text, const std::string& path, ObligationsFile* file,
                      std::string* error) {
  std::vector<host::IniSection> sections;
  int line = 0;
  std::string problem;
  if (!host::SplitIniText(text, &sections, &line, &problem)) {
    *error = path + ":" + std::to_string(line) + ": " + problem;
    return false;
  }
  ObligationsFile read;
  read.path = path;
  const host::IniSection* defaults = nullptr;
  for (const host::IniSection& section : sections) {
    // Looked for ahead of the rest, so the defaults may stand anywhere in the file, even after the
    // market sections that build on them.
    if (section.name == kDefaultsSection) defaults = &section;
  }
  if (defaults == nullptr) {
    *error = path + ": no [" + std::string(kDefaultsSection) + "] section";
    return false;
  }
  if (!ApplySection(*defaults, path, &read.defaults, error)) return false;
  // With the defaults complete, a market section needs to name only what differs.
  for (const auto& setter : Setters()) {
    if (read.defaults.settings.count(setter.first) == 0) {
      *error = path + ": [" + std::string(kDefaultsSection) + "] lacks '" + setter.first + "'";
      return false;
    }
  }
  const std::string prefix = kMarketSectionPrefix;
  for (const host::IniSection& section : sections) {
    // Compared by address: `defaults` points into `sections`, which must not change while it is in
    // use.
    if (&section == defaults) continue;
    if (section.name.compare(0, prefix.size(), prefix) != 0 ||
        section.name.size() == prefix.size()) {
      *error = path + ":" + std::to_string(section.line) + ": unknown section [" + section.name +
               "]";
      return false;
    }
    // The copy takes over the texts and sources in `settings` too, so each market has an entry for
    // each setting.
    Obligations market = read.defaults;
    if (!ApplySection(section, path, &market, error)) return false;
    // "market 7" is stored under "7", the name that For looks up.
    read.by_market[section.name.substr(prefix.size())] = market;
  }
  *file = read;
  return true;
}

bool LoadObligations(const std::string& path, ObligationsFile* file, std::string* error) {
  // Read as binary, so that the text is parsed with the line endings the file has.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseObligations(text.str(), path, file, error);
}

}  // namespace report
}  // namespace sim
