/*
 * Splits INI-like text into sections and entries in a single pass, trimming each line and
 * numbering it from 1. Entries go to the section opened last, and the first malformed line ends
 * the pass, leaving the earlier sections in the output.
 */
#include "config/IniText.h"

namespace host {
namespace {

constexpr const char kUtf8Bom[] = "\xEF\xBB\xBF";

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

bool SplitIniText(const std::string& text, std::vector<IniSection>* sections,
                  int* error_line, std::string* error) {
  sections->clear();
  std::size_t start = 0;
  if (text.compare(0, 3, kUtf8Bom) == 0) start = 3;
  int line_number = 0;
  // With <= a last line without a line break is still read; after a final break it only adds one
  // empty line, which is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line_number;
    std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') {
        *error_line = line_number;
        *error = "section header lacks its closing ']'";
        return false;
      }
      IniSection section;
      section.line = line_number;
      // The line has at least two characters here, because a lone "[" already failed the check for
      // ']'.
      section.name = Trim(line.substr(1, line.size() - 2));
      if (section.name.empty()) {
        *error_line = line_number;
        *error = "section header without a name";
        return false;
      }
      sections->push_back(section);
      continue;
    }
    // The first '=' divides the line, so "a = b=c" gives key "a" and value "b=c".
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      *error_line = line_number;
      *error = "expected 'key = value', a [section] or a comment";
      return false;
    }
    IniEntry entry;
    entry.line = line_number;
    entry.key = Trim(line.substr(0, equals));
    entry.value = Trim(line.substr(equals + 1));
    if (entry.key.empty()) {
      *error_line = line_number;
      *error = "entry without a key before '='";
      return false;
    }
    if (sections->empty()) {
      *error_line = line_number;
      *error = "entry '" + entry.key + "' before the first [section]";
      return false;
    }
    sections->back().entries.push_back(entry);
  }
  return true;
}

}  // namespace host
