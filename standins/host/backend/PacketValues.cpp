/*
 * Resolves column names to indexes and reads row cells as numbers, whether a cell holds an int, a
 * double or text. The indexes from FindColumns go to the two readers together with a row. A reader
 * that returns false leaves `*value` untouched.
 */
#include "backend/PacketValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace host {
namespace {

// Doubles beyond this are not whole numbers an order can hold.
constexpr double kLargestWholeNumber = 9.0e15;

}  // namespace

bool FindColumns(const Dataset& dataset, const char* const* names, int* indexes,
                 std::string* missing) {
  for (int i = 0; names[i] != nullptr; ++i) {
    indexes[i] = dataset.FindColumn(names[i]);
    if (indexes[i] < 0) {
      *missing = names[i];
      return false;
    }
  }
  return true;
}

bool ParseWholeNumber(const std::string& text, std::int64_t* value) {
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  // strtoll would skip leading blanks and stop at the first odd character, so " 12" and "12x" must
  // be refused here.
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return false;
  }
  errno = 0;
  long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  // Out of range, strtoll returns the nearest limit and sets errno, so 9223372036854775808 fails
  // instead of reading as one less.
  if (errno != 0) return false;
  *value = parsed;
  return true;
}

bool ReadWholeNumber(const Row& row, int column, std::int64_t* value) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return false;
  const Value& v = row[static_cast<std::size_t>(column)];
  if (const int* integer = std::get_if<int>(&v)) {
    *value = *integer;
    return true;
  }
  if (const double* real = std::get_if<double>(&v)) {
    // The range test must come before the cast, which is undefined for a double outside the 64-bit
    // range.
    if (!std::isfinite(*real) || std::fabs(*real) > kLargestWholeNumber ||
        std::floor(*real) != *real) {
      return false;
    }
    *value = static_cast<std::int64_t>(*real);
    return true;
  }
  return ParseWholeNumber(std::get<std::string>(v), value);
}

bool ReadNumber(const Row& row, int column, double* value) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return false;
  const Value& v = row[static_cast<std::size_t>(column)];
  if (const int* integer = std::get_if<int>(&v)) {
    *value = *integer;
    return true;
  }
  if (const double* real = std::get_if<double>(&v)) {
    if (!std::isfinite(*real)) return false;
    *value = *real;
    return true;
  }
  const std::string& text = std::get<std::string>(v);
  if (text.empty()) return false;
  for (char c : text) {
    // Decimal notation only: no hexadecimal, infinity or blanks.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return false;
    }
  }
  errno = 0;
  char* end = nullptr;
  double parsed = std::strtod(text.c_str(), &end);
  // Texts such as "1e" or "1-2" pass the character test; strtod stops early on them, which the
  // comparison of `end` detects.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

}  // namespace host
