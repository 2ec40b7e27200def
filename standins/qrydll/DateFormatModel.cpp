/*
 * Turns a date format model into a list of elements and uses that list to write or read date text.
 * Compile cuts the model into literals and numeric fields; Format and Parse then walk the elements
 * in order and never look at the model again. A compiled format is not changed by either, so one
 * can serve many values. Failures come back as an Outcome, and the output of Compile and Parse is
 * assigned only when the whole input has been accepted.
 */
#include "qrydll/DateFormatModel.h"

#include <cctype>

namespace qrydll {
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '-' || c == '/' || c == ':' || c == ',' || c == '.' || c == ';';
}

// Only the model's letters are raised to upper case, so `name` must already be in upper case.
bool MatchesAt(std::string_view model, std::size_t at, const char* name) {
  for (std::size_t i = 0; name[i] != '\0'; ++i) {
    if (at + i >= model.size() ||
        std::toupper(static_cast<unsigned char>(model[at + i])) != name[i]) {
      return false;
    }
  }
  return true;
}

// Appends `value` as exactly `width` decimal digits (the fields are never
// negative and never wider than their element).
void AppendDigits(int value, int width, std::string* text) {
  // Four digits is the widest element, the year; a wider one needs a larger buffer.
  char digits[4];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  text->append(digits, static_cast<std::size_t>(width));
}

}  // namespace

// Longest names first, so that HH24 is not read as HH.
const DateFormat::ElementName DateFormat::kElementNames[] = {
    {"YYYY", Field::kYear},    {"HH24", Field::kHour24}, {"HH12", Field::kHour12},
    {"HH", Field::kHour12},    {"MM", Field::kMonth},    {"MI", Field::kMinute},
    {"DD", Field::kDay},       {"SS", Field::kSecond},
};

Outcome DateFormat::Compile(std::string_view model, DateFormat* format) {
  DateFormat result;
  result.model_.assign(model.data(), model.size());
  std::size_t at = 0;
  while (at < model.size()) {
    char c = model[at];
    if (IsSeparator(c)) {
      result.elements_.push_back({Field::kLiteral, std::string(1, c)});
      ++at;
      continue;
    }
    if (c == '"') {
      // A quote without its partner makes the whole model invalid. Between the quotes any
      // character is taken as it is, including letters that would otherwise name an element.
      std::size_t close = model.find('"', at + 1);
      if (close == std::string_view::npos) {
        return Outcome::Failure(kDateFormatUnknown, result.model_);
      }
      result.elements_.push_back(
          {Field::kLiteral, std::string(model.substr(at + 1, close - at - 1))});
      at = close + 1;
      continue;
    }
    bool known = false;
    for (const ElementName& name : kElementNames) {
      // The first name that fits wins and its length is skipped, so elements need no separator:
      // "yyyymmdd" gives year, month and day.
      if (MatchesAt(model, at, name.name)) {
        result.elements_.push_back({name.field, std::string()});
        at += std::char_traits<char>::length(name.name);
        known = true;
        break;
      }
    }
    // A single unknown position refuses the model: "MON" fails at its M, since neither MM nor MI
    // fits there.
    if (!known) return Outcome::Failure(kDateFormatUnknown, result.model_);
  }
  *format = std::move(result);
  return Outcome::Success();
}

void DateFormat::Format(const CivilTime& time, std::string* text) const {
  text->clear();
  for (const Element& element : elements_) {
    switch (element.field) {
      case Field::kLiteral: *text += element.literal; break;
      case Field::kYear: AppendDigits(time.year, 4, text); break;
      case Field::kMonth: AppendDigits(time.month, 2, text); break;
      case Field::kDay: AppendDigits(time.day, 2, text); break;
      case Field::kHour24: AppendDigits(time.hour, 2, text); break;
      case Field::kHour12:
        // The 12-hour clock has no hour 0: hours 0 and 12 both give 12, and 13 gives 01.
        AppendDigits(time.hour % 12 == 0 ? 12 : time.hour % 12, 2, text);
        break;
      case Field::kMinute: AppendDigits(time.minute, 2, text); break;
      case Field::kSecond: AppendDigits(time.second, 2, text); break;
    }
  }
}

Outcome DateFormat::Parse(std::string_view text, const CivilTime& now, CivilTime* time) const {
  const auto failure = [text](int code) { return Outcome::Failure(code, std::string(text)); };
  CivilTime result;
  // The day is not taken from `now`; it stays at the 1 that CivilTime starts with.
  result.year = now.year;
  result.month = now.month;
  // -1 means that no 12-hour element was read; an hour that was read is at least 1.
  int hour12 = -1;
  std::size_t at = 0;
  for (const Element& element : elements_) {
    if (element.field == Field::kLiteral) {
      for (char expected : element.literal) {
        if (at >= text.size()) return failure(kInputTooShort);
        char c = text[at];
        // As in Oracle, any punctuation of the input matches a separator.
        bool matches = IsSeparator(expected)
                           ? !std::isalnum(static_cast<unsigned char>(c))
                           : c == expected;
        if (!matches) return failure(kLiteralMismatch);
        ++at;
      }
      continue;
    }
    // Defaults serve only fields that the model lacks. A field the model names must be present in
    // the text.
    if (at >= text.size()) return failure(kInputTooShort);
    const int width = element.field == Field::kYear ? 4 : 2;
    int value = 0;
    int digits = 0;
    // The width limit splits numbers that touch, so "20240229" reads as 2024, 02 and 29, while a
    // separator ends a number early, as in "2024-2-9".
    while (digits < width && at < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
      value = value * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return failure(kNonNumeric);
    switch (element.field) {
      case Field::kYear:
        if (value < 1) return failure(kYearOutOfRange);
        result.year = value;
        break;
      case Field::kMonth:
        if (value < 1 || value > 12) return failure(kMonthInvalid);
        result.month = value;
        break;
      case Field::kDay:
        // Not checked yet, because the month and year that limit it may come later in the model,
        // as in DD/MM/YYYY.
        result.day = value;
        break;
      case Field::kHour24:
        if (value > 23) return failure(kHourOutOfRange);
        result.hour = value;
        break;
      case Field::kHour12:
        if (value < 1 || value > 12) return failure(kHourOutOfRange);
        hour12 = value;
        break;
      case Field::kMinute:
        if (value > 59) return failure(kMinuteOutOfRange);
        result.minute = value;
        break;
      case Field::kSecond:
        if (value > 59) return failure(kSecondOutOfRange);
        result.second = value;
        break;
      case Field::kLiteral:
        break;
    }
  }
  if (at < text.size()) return failure(kFormatEndsEarly);
  if (hour12 >= 0) result.hour = hour12 % 12;  // no meridian: before noon
  // By now year and month are final, read or taken from `now`. 2023-02-29 fails here, and so does
  // day 31 alone when the current month has 30 days.
  if (result.day < 1 || result.day > DaysInMonth(result.year, result.month)) {
    return failure(kDayOutOfRange);
  }
  *time = result;
  return Outcome::Success();
}

Outcome FormatDate(const CivilTime& time, const std::string& model, std::string* text) {
  DateFormat format;
  Outcome compiled = DateFormat::Compile(model, &format);
  if (!compiled.ok()) return compiled;
  format.Format(time, text);
  return Outcome::Success();
}

Outcome ParseDate(const std::string& text, const std::string& model, const CivilTime& now,
                  CivilTime* time) {
  DateFormat format;
  Outcome compiled = DateFormat::Compile(model, &format);
  if (!compiled.ok()) return compiled;
  return format.Parse(text, now, time);
}

}  // namespace qrydll
