/*
 * Turns a date format model into a list of elements and walks that list in either direction.
 * ParseModel splits the model into literals and fields; FormatDate then prints each element, while
 * ParseDate consumes the input from left to right with one position shared by the whole walk. Both
 * fail on a bad model before touching the date or the input, and both write their result only on
 * success.
 */
#include "qrydll/DateFormatModel.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace qrydll {
namespace {

enum class Field { kLiteral, kYear, kMonth, kDay, kHour24, kHour12, kMinute, kSecond };

struct Element {
  Field field;
  std::string literal;  // kLiteral only
};

struct ElementName {
  const char* name;
  Field field;
};

// Longest names first, so that HH24 is not read as HH.
constexpr ElementName kElementNames[] = {
    {"YYYY", Field::kYear},    {"HH24", Field::kHour24}, {"HH12", Field::kHour12},
    {"HH", Field::kHour12},    {"MM", Field::kMonth},    {"MI", Field::kMinute},
    {"DD", Field::kDay},       {"SS", Field::kSecond},
};

bool IsSeparator(char c) {
  return c == ' ' || c == '-' || c == '/' || c == ':' || c == ',' || c == '.' || c == ';';
}

// Only the model's letters are folded, so the names in kElementNames must be upper-case.
bool MatchesAt(const std::string& model, std::size_t at, const char* name) {
  for (std::size_t i = 0; name[i] != '\0'; ++i) {
    if (at + i >= model.size() ||
        std::toupper(static_cast<unsigned char>(model[at + i])) != name[i]) {
      return false;
    }
  }
  return true;
}

Outcome ParseModel(const std::string& model, std::vector<Element>* elements) {
  std::size_t at = 0;
  while (at < model.size()) {
    char c = model[at];
    if (IsSeparator(c)) {
      elements->push_back({Field::kLiteral, std::string(1, c)});
      ++at;
      continue;
    }
    if (c == '"') {
      std::size_t close = model.find('"', at + 1);
      // A quote that is never closed makes the whole model invalid.
      if (close == std::string::npos) return Outcome::Failure(kDateFormatUnknown, model);
      elements->push_back({Field::kLiteral, model.substr(at + 1, close - at - 1)});
      at = close + 1;
      continue;
    }
    bool known = false;
    // The first name that matches wins, and scanning goes on right behind it, so elements need no
    // separator: YYYYMMDD splits into YYYY, MM and DD.
    for (const ElementName& name : kElementNames) {
      if (MatchesAt(model, at, name.name)) {
        elements->push_back({name.field, std::string()});
        at += std::char_traits<char>::length(name.name);
        known = true;
        break;
      }
    }
    if (!known) return Outcome::Failure(kDateFormatUnknown, model);
  }
  return Outcome::Success();
}

int FieldWidth(Field field) { return field == Field::kYear ? 4 : 2; }

}  // namespace

Outcome FormatDate(const CivilTime& time, const std::string& model, std::string* text) {
  std::vector<Element> elements;
  Outcome parsed = ParseModel(model, &elements);
  if (!parsed.ok()) return parsed;
  std::string result;
  char digits[16];
  for (const Element& element : elements) {
    int value = 0;
    switch (element.field) {
      case Field::kLiteral: result += element.literal; continue;
      case Field::kYear: value = time.year; break;
      case Field::kMonth: value = time.month; break;
      case Field::kDay: value = time.day; break;
      case Field::kHour24: value = time.hour; break;
      // The 12-hour clock has no hour 0: hours 0 and 12 both print as 12, and 13 prints as 01.
      case Field::kHour12: value = time.hour % 12 == 0 ? 12 : time.hour % 12; break;
      case Field::kMinute: value = time.minute; break;
      case Field::kSecond: value = time.second; break;
    }
    std::snprintf(digits, sizeof digits, "%0*d", FieldWidth(element.field), value);
    result += digits;
  }
  *text = result;
  return Outcome::Success();
}

Outcome ParseDate(const std::string& text, const std::string& model, const CivilTime& now,
                  CivilTime* time) {
  std::vector<Element> elements;
  Outcome parsed = ParseModel(model, &elements);
  if (!parsed.ok()) return parsed;
  CivilTime result;
  // Year and month start from `now`, while the day and the time keep CivilTime's defaults of 1 and
  // midnight.
  result.year = now.year;
  result.month = now.month;
  // -1 means that no 12-hour element was read; the value is applied after the loop.
  int hour12 = -1;
  std::size_t at = 0;
  for (const Element& element : elements) {
    if (element.field == Field::kLiteral) {
      for (char expected : element.literal) {
        if (at >= text.size()) return Outcome::Failure(kInputTooShort, text);
        char c = text[at];
        // As in Oracle, any punctuation of the input matches a separator.
        bool matches = IsSeparator(expected)
                           ? !std::isalnum(static_cast<unsigned char>(c))
                           : c == expected;
        if (!matches) return Outcome::Failure(kLiteralMismatch, text);
        ++at;
      }
      continue;
    }
    if (at >= text.size()) return Outcome::Failure(kInputTooShort, text);
    int value = 0;
    int digits = 0;
    // Reading stops at the element's width or at the first character that is not a digit. With
    // MM/DD, "3/7" gives month 3 and day 7; with YYYYMMDD, the width alone splits "20240307" into
    // 2024, 03 and 07.
    while (digits < FieldWidth(element.field) && at < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
      value = value * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return Outcome::Failure(kNonNumeric, text);
    switch (element.field) {
      case Field::kYear:
        if (value < 1) return Outcome::Failure(kYearOutOfRange, text);
        result.year = value;
        break;
      case Field::kMonth:
        if (value < 1 || value > 12) return Outcome::Failure(kMonthInvalid, text);
        result.month = value;
        break;
      case Field::kDay:
        // The range check waits until after the loop, because the day may come before the month
        // and year it depends on, as in DD-MM-YYYY.
        result.day = value;
        break;
      case Field::kHour24:
        if (value > 23) return Outcome::Failure(kHourOutOfRange, text);
        result.hour = value;
        break;
      case Field::kHour12:
        if (value < 1 || value > 12) return Outcome::Failure(kHourOutOfRange, text);
        hour12 = value;
        break;
      case Field::kMinute:
        if (value > 59) return Outcome::Failure(kMinuteOutOfRange, text);
        result.minute = value;
        break;
      case Field::kSecond:
        if (value > 59) return Outcome::Failure(kSecondOutOfRange, text);
        result.second = value;
        break;
      case Field::kLiteral:
        break;
    }
  }
  // Input must be used up completely, so "2024-03-07 10" fails against YYYY-MM-DD.
  if (at < text.size()) return Outcome::Failure(kFormatEndsEarly, text);
  // 12 becomes 0 and 1 to 11 stay as they are. When the model also has HH24, this hour replaces
  // that one, whatever their order.
  if (hour12 >= 0) result.hour = hour12 % 12;  // no meridian: before noon
  // Year and month are final here, whether read or taken from `now`: day 29 in February passes for
  // 2024 and fails for 2023.
  if (result.day < 1 || result.day > DaysInMonth(result.year, result.month)) {
    return Outcome::Failure(kDayOutOfRange, text);
  }
  *time = result;
  return Outcome::Success();
}

}  // namespace qrydll
