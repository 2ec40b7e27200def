// The INI-like text of the host's configuration files, split into
// sections and entries with their line numbers:
//
//   # a comment (also ';' at the start of a line)
//   [section]
//   key = value
//
// Blank lines and comment lines are skipped; keys and values are trimmed;
// a value runs to the end of its line (it may hold '#' and ';').
#ifndef STANDINS_HOST_CONFIG_INITEXT_H_
#define STANDINS_HOST_CONFIG_INITEXT_H_

#include <string>
#include <vector>

namespace host {

struct IniEntry {
  int line = 0;
  std::string key;
  std::string value;
};

struct IniSection {
  int line = 0;
  std::string name;
  std::vector<IniEntry> entries;
};

// Splits `text`.  Returns false with the line and the reason of the first
// malformed line (an entry before any section, a line that is neither a
// section, an entry nor a comment, an empty key).
bool SplitIniText(const std::string& text, std::vector<IniSection>* sections,
                  int* error_line, std::string* error);

}  // namespace host

#endif  // STANDINS_HOST_CONFIG_INITEXT_H_
