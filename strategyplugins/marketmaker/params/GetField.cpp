/*
 * Finds one field by stepping over separators in place, copying only the field itself; both
 * overloads reduce to a pointer and a length.
 */
#include "params/GetField.h"

#include <cstring>

namespace {

std::string FieldOf(const char* text, size_t length, int index, char separator) {
  if (index < 0) return std::string();
  const char* const end = text + length;
  const char* start = text;
  // With "a||c", index 1 stops at once on the second separator and gives an empty text; index 3
  // runs out of separators and also gives one.
  for (int skipped = 0; skipped < index; ++skipped) {
    const void* next = std::memchr(start, separator, static_cast<size_t>(end - start));
    if (next == nullptr) return std::string();
    start = static_cast<const char*>(next) + 1;
  }
  const void* stop = std::memchr(start, separator, static_cast<size_t>(end - start));
  return std::string(start, stop != nullptr ? static_cast<const char*>(stop) : end);
}

}  // namespace

std::string GetField(const std::string& text, int index, char separator) {
  return FieldOf(text.data(), text.size(), index, separator);
}

std::string GetField(const char* text, int index, char separator) {
  if (text == nullptr) return std::string();
  return FieldOf(text, std::strlen(text), index, separator);
}
