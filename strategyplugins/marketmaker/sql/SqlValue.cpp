/*
 * Stateless byte-by-byte scans that check numerals and double quotes in text bound for SQL
 * statements.
 */
#include "sql/SqlValue.h"

namespace {

const char kMinusSign = '-';
const char kSingleQuote = '\'';

}  // namespace

bool IsDecimalNumeral(const std::string& text) {
  std::string::size_type first_digit = 0;
  if (!text.empty() && text[0] == kMinusSign) first_digit = 1;
  // Rejects empty text (0 >= 0) and a lone "-" (1 >= 1), which the loop below would let through.
  if (first_digit >= text.size()) return false;
  for (std::string::size_type i = first_digit; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

std::string DoubleSingleQuotes(const std::string& text) {
  std::string quoted;
  // Room for two added quotes; further ones only cost a reallocation.
  quoted.reserve(text.size() + 2);
  for (char c : text) {
    quoted += c;
    if (c == kSingleQuote) quoted += kSingleQuote;
  }
  return quoted;
}
