/*
 * Implements the Oracle functions that SQLite lacks and registers them on a connection. Each
 * function reads its SQLite values through the helpers at the top, which treat empty text as NULL,
 * and sets either one result or one error. DATE values travel between the functions as fixed-width
 * text, so date functions parse their input and write that form again. The current time is not
 * read from a clock here: it comes through the pointer given at registration, which the caller
 * must keep valid and set before a statement runs.
 */
#include "qrydll/OracleFunctions.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "qrydll/DatabaseClock.h"
#include "qrydll/DateFormatModel.h"
#include "qrydll/NumberText.h"

namespace qrydll {
namespace {

void RaiseError(sqlite3_context* context, const Outcome& outcome) {
  // The message is the only carrier of the Oracle code: OracleCodeForSqlite reads the number back
  // from its "ORA-nnnnn" start, so nothing may be put before it. The -1 lets SQLite measure the
  // text itself.
  sqlite3_result_error(context, outcome.message.c_str(), -1);
}

void Raise(sqlite3_context* context, int code, const std::string& detail = std::string()) {
  RaiseError(context, Outcome::Failure(code, detail));
}

// Goes by the stored type, so the text '12' is not numeric here although AsNumber can read it.
bool IsNumeric(sqlite3_value* value) {
  int type = sqlite3_value_type(value);
  return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Oracle's empty text is NULL.
bool IsOracleNull(sqlite3_value* value) {
  int type = sqlite3_value_type(value);
  return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

// The value's text, valid until the value changes (the function returns).
std::string_view RawText(sqlite3_value* value) {
  // The text is fetched before its size, because fetching may convert the value and change the
  // number of bytes.
  const unsigned char* text = sqlite3_value_text(value);
  int size = sqlite3_value_bytes(value);
  return text ? std::string_view(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(size))
              : std::string_view();
}

// The text Oracle gives a value when it needs one.
std::string AsText(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return IntegerText(sqlite3_value_int64(value));
    // Gives 0.5 as ".5" and 3.0 as "3", where SQLite's own conversion would give "0.5" and "3.0".
    case SQLITE_FLOAT: return OracleNumberText(sqlite3_value_double(value));
    default: return std::string(RawText(value));
  }
}

// Reads a number from a numeric value or a text that is exactly a number.
bool AsNumber(sqlite3_value* value, double* number) {
  if (IsNumeric(value)) {
    *number = sqlite3_value_double(value);
    return true;
  }
  // strtod needs a terminated text, which the view does not promise, hence the copy. Blanks at
  // both ends are dropped, and a text of blanks alone is no number.
  std::string text(RawText(value));
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return false;
  text = text.substr(first, last - first + 1);
  errno = 0;
  char* end = nullptr;
  double parsed = std::strtod(text.c_str(), &end);
  // The whole text has to be used up, so "12a" fails, and a value too large for a double fails
  // through errno.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
  // strtod also reads "inf", "nan" and hexadecimal; Oracle numbers are decimal.
  for (char c : text) {
    // "0x10" gets this far as 16 and is refused for its x.
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
          c == 'e' || c == 'E')) {
      return false;
    }
  }
  *number = parsed;
  return true;
}

void ResultText(sqlite3_context* context, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text before returning, so callers may pass local
  // buffers or the cached buffer that the next row overwrites.
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void ResultDateValue(sqlite3_context* context, const CivilTime& time) {
  char text[kDateValueSize];
  ResultText(context, std::string_view(text, WriteDateValue(time, text)));
}

// A format model argument read once per statement: SQLite keeps it with
// the statement's constant argument, so each row reuses it (and its text
// buffer).  Checked against the argument's text, so a model is never used
// for another text.
struct CachedFormat {
  DateFormat format;
  std::string text;
};

void DeleteCachedFormat(void* cached) { delete static_cast<CachedFormat*>(cached); }

// Returns nullptr with the error already set on the context, so a caller only has to return.
CachedFormat* FormatArgument(sqlite3_context* context, sqlite3_value** argv, int argument) {
  const std::string_view model = RawText(argv[argument]);
  auto* cached = static_cast<CachedFormat*>(sqlite3_get_auxdata(context, argument));
  // The comparison matters when the model comes from a column or expression and differs from row
  // to row.
  if (cached != nullptr && cached->format.model() == model) return cached;
  auto fresh = std::make_unique<CachedFormat>();
  Outcome compiled = DateFormat::Compile(model, &fresh->format);
  if (!compiled.ok()) {
    RaiseError(context, compiled);
    return nullptr;
  }
  // Ownership leaves the unique_ptr before SQLite gets the pointer; otherwise both would delete
  // it.
  CachedFormat* result = fresh.release();
  // SQLite owns it from here: on failure it deletes it at once.
  sqlite3_set_auxdata(context, argument, result, DeleteCachedFormat);
  // `result` may already be deleted at this point, so the pointer is read back from SQLite, and
  // nullptr means that it could not be kept.
  cached = static_cast<CachedFormat*>(sqlite3_get_auxdata(context, argument));
  if (cached == nullptr) sqlite3_result_error_nomem(context);
  return cached;
}

const CivilTime& StatementNow(sqlite3_context* context) {
  return *static_cast<const CivilTime*>(sqlite3_user_data(context));
}

void Nvl(sqlite3_context* context, int, sqlite3_value** argv) {
  // The chosen value is passed on with its own type; nothing is converted to the type of the other
  // argument.
  sqlite3_result_value(context, IsOracleNull(argv[0]) ? argv[1] : argv[0]);
}

// Returns 1 when equal, 0 when not, -1 when `search` cannot be compared.
int DecodeEquals(sqlite3_value* expression, sqlite3_value* search) {
  const bool expression_null = IsOracleNull(expression);
  const bool search_null = IsOracleNull(search);
  // Two NULLs count as equal here, unlike with SQL's =, so decode(x, null, 'none') can pick out a
  // NULL.
  if (expression_null || search_null) return expression_null && search_null ? 1 : 0;
  if (IsNumeric(expression)) {
    // Integers are compared as integers because a double cannot hold all of them: 9007199254740993
    // and 9007199254740992 would come out equal.
    if (sqlite3_value_type(expression) == SQLITE_INTEGER &&
        sqlite3_value_type(search) == SQLITE_INTEGER) {
      return sqlite3_value_int64(expression) == sqlite3_value_int64(search) ? 1 : 0;
    }
    // A numeric expression makes the comparison numeric, so 1 equals '1.0'. A text expression
    // compares texts below, so '01' does not equal 1.
    double wanted = 0;
    if (!AsNumber(search, &wanted)) return -1;
    return sqlite3_value_double(expression) == wanted ? 1 : 0;
  }
  return AsText(expression) == AsText(search) ? 1 : 0;
}

void Decode(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // decode is registered for any number of arguments, so SQLite does not check the count.
  if (argc < 3) {
    Raise(context, kArgumentCount, "decode");
    return;
  }
  // Pairs of search and result start at index 1 and the first match ends the call, so a later
  // search value that is no number raises nothing.
  for (int i = 1; i + 1 < argc; i += 2) {
    int equal = DecodeEquals(argv[0], argv[i]);
    if (equal < 0) {
      Raise(context, kInvalidNumber, AsText(argv[i]));
      return;
    }
    if (equal == 1) {
      sqlite3_result_value(context, argv[i + 1]);
      return;
    }
  }
  // The expression and the pairs make an odd count, so an even count means a default at the end:
  // decode(e, s, r, d) has 4 arguments.
  if (argc % 2 == 0) {
    sqlite3_result_value(context, argv[argc - 1]);
  } else {
    sqlite3_result_null(context);
  }
}

// Byte length of the GBK character at `at`.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // A lead byte at the very end of the text counts as one byte, so a caller never steps past the
  // end.
  return lead >= 0x81 && lead <= 0xfe && at + 1 < text.size() ? 2 : 1;
}

void Lpad(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (IsOracleNull(argv[0]) || IsOracleNull(argv[1]) || (argc == 3 && IsOracleNull(argv[2]))) {
    sqlite3_result_null(context);
    return;
  }
  double length_value = 0;
  if (!AsNumber(argv[1], &length_value)) {
    Raise(context, kInvalidNumber, AsText(argv[1]));
    return;
  }
  // Checked before the conversion to an unsigned size, which a negative number would not survive.
  if (length_value < 1) {
    sqlite3_result_null(context);
    return;
  }
  if (length_value > 4000) length_value = 4000;  // Oracle's longest VARCHAR2
  // Drops a fraction, so 2.9 counts as 2. The length is in bytes, and a GBK character takes two of
  // them.
  const std::size_t length = static_cast<std::size_t>(length_value);
  const std::string text = AsText(argv[0]);
  const std::string pad = argc == 3 ? AsText(argv[2]) : std::string(" ");
  std::string result;
  if (text.size() >= length) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t size = CharacterLength(text, at);
      // Stops before a character that would cross the limit. Two double-byte characters cut to
      // length 3 keep the first, and a blank fills the third byte.
      if (result.size() + size > length) break;
      result.append(text, at, size);
      at += size;
    }
    if (result.size() < length) result += ' ';  // half a character does not fit
  } else {
    const std::size_t missing = length - text.size();
    while (result.size() < missing) result += pad;
    // The padding may overshoot and is cut back: lpad('7', 4, 'ab') needs 3 bytes, builds "abab",
    // keeps "aba" and returns "aba7".
    result.resize(missing);
    result += text;
  }
  ResultText(context, result);
}

void ToChar(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (IsOracleNull(argv[0]) || (argc == 2 && IsOracleNull(argv[1]))) {
    sqlite3_result_null(context);
    return;
  }
  if (argc == 1) {
    if (IsNumeric(argv[0])) {
      ResultText(context, AsText(argv[0]));
    } else {
      // A DATE is text already, so without a model it comes back in its full stored form.
      ResultText(context, RawText(argv[0]));
    }
    return;
  }
  // Number format models are not supported; a number with any model is refused.
  if (IsNumeric(argv[0])) {
    Raise(context, kNumberFormatInvalid, std::string(RawText(argv[1])));
    return;
  }
  CivilTime time;
  if (!ParseDateValue(RawText(argv[0]), &time)) {
    Raise(context, kLiteralMismatch, std::string(RawText(argv[0])));
    return;
  }
  CachedFormat* cached = FormatArgument(context, argv, 1);
  if (cached == nullptr) return;
  cached->format.Format(time, &cached->text);
  ResultText(context, cached->text);
}

void ToDate(sqlite3_context* context, int, sqlite3_value** argv) {
  if (IsOracleNull(argv[0]) || IsOracleNull(argv[1])) {
    sqlite3_result_null(context);
    return;
  }
  CachedFormat* cached = FormatArgument(context, argv, 1);
  if (cached == nullptr) return;
  CivilTime time;
  // A number is read through its Oracle text, so the floating value 20240229.0 is parsed as
  // "20240229", without a decimal point and zero left over.
  Outcome parsed =
      IsNumeric(argv[0]) ? cached->format.Parse(AsText(argv[0]), StatementNow(context), &time)
                         : cached->format.Parse(RawText(argv[0]), StatementNow(context), &time);
  if (!parsed.ok()) {
    RaiseError(context, parsed);
    return;
  }
  ResultDateValue(context, time);
}

void Sysdate(sqlite3_context* context, int, sqlite3_value**) {
  // Every call reads the same stored time, so rows of one statement agree as long as that time is
  // changed only between statements.
  ResultDateValue(context, StatementNow(context));
}

void SfInitDate(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_int(context, TradingDayNumber(StatementNow(context)));
}

bool EqualsIgnoringCase(std::string_view text, const char* upper) {
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    // `upper` must be in upper case. Its end is tested first, so a longer text stops there.
    if (upper[i] == '\0' ||
        std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(upper[i])) {
      return false;
    }
  }
  // Refuses a text that is only the beginning of the name, such as "DA" for "DAY".
  return upper[i] == '\0';
}

void DateAdd(sqlite3_context* context, int, sqlite3_value** argv) {
  if (IsOracleNull(argv[0]) || IsOracleNull(argv[1]) || IsOracleNull(argv[2])) {
    sqlite3_result_null(context);
    return;
  }
  CivilTime time;
  if (!ParseDateValue(RawText(argv[0]), &time)) {
    Raise(context, kLiteralMismatch, std::string(RawText(argv[0])));
    return;
  }
  double amount = 0;
  if (!AsNumber(argv[1], &amount)) {
    Raise(context, kInvalidNumber, AsText(argv[1]));
    return;
  }
  const std::string_view unit = RawText(argv[2]);
  // Stays 0 for an unknown unit, which the check below refuses.
  double unit_seconds = 0;
  if (EqualsIgnoringCase(unit, "DAY")) unit_seconds = 86400;
  else if (EqualsIgnoringCase(unit, "HOUR")) unit_seconds = 3600;
  else if (EqualsIgnoringCase(unit, "MINUTE")) unit_seconds = 60;
  else if (EqualsIgnoringCase(unit, "SECOND")) unit_seconds = 1;
  // Fractions are fine when they come to whole seconds: 0.5 DAY is 43200 seconds, but 0.5 SECOND
  // is refused. Years 1 to 9999 span about 3.2e11 seconds, so a shift beyond 4e11 must leave the
  // range, and refusing it early also keeps the integer sum from overflowing.
  const double seconds = amount * unit_seconds;
  // DATE values hold whole seconds; a fraction would be lost silently.
  if (unit_seconds == 0 || std::fabs(seconds) > 4e11 ||
      std::fabs(seconds - std::round(seconds)) > 1e-6) {
    Raise(context, kIntervalInvalid, AsText(argv[1]) + " " + std::string(unit));
    return;
  }
  CivilTime result =
      CivilFromSeconds(SecondsFromCivil(time) + static_cast<std::int64_t>(std::llround(seconds)));
  // One day after 9999-12-31 is year 10000, which the four-digit year field would write as 0000.
  if (!IsValidCivilTime(result)) {
    Raise(context, kYearOutOfRange);
    return;
  }
  ResultDateValue(context, result);
}

struct FunctionEntry {
  const char* name;
  int arguments;  // -1: any number
  // True promises SQLite the same result for the same arguments, which lets it reuse one.
  // Functions that read the statement's time must have false, including to_date, which may take
  // year and month from it.
  bool deterministic;
  void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite picks an entry by name and argument count and refuses other counts itself, so the
// functions index argv without checking. lpad and to_char need one entry for each count.
constexpr FunctionEntry kFunctions[] = {
    {"nvl", 2, true, Nvl},
    {"decode", -1, true, Decode},
    {"lpad", 2, true, Lpad},
    {"lpad", 3, true, Lpad},
    {"to_char", 1, true, ToChar},
    {"to_char", 2, true, ToChar},
    {"to_date", 2, false, ToDate},
    {"sysdate", 0, false, Sysdate},
    {"sf_init_date", 0, false, SfInitDate},
    {"vexa_date_add", 3, true, DateAdd},
};

}  // namespace

// Stores the pointer, not the time behind it, so `statement_now` must outlive the use of these
// functions on `db`. SQLite gets no destructor for it and never frees it.
Outcome RegisterOracleFunctions(sqlite3* db, const CivilTime* statement_now) {
  for (const FunctionEntry& entry : kFunctions) {
    int flags = SQLITE_UTF8 | (entry.deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db, entry.name, entry.arguments, flags,
                                        const_cast<CivilTime*>(statement_now), entry.function,
                                        nullptr, nullptr, nullptr);
    // Stops at the first failure and names the function; entries registered before it stay on the
    // connection.
    if (rc != SQLITE_OK) {
      return Outcome::Failure(OracleCodeForSqlite(rc, sqlite3_errmsg(db)), entry.name);
    }
  }
  return Outcome::Success();
}

}  // namespace qrydll
