/*
 * Turns error codes into Oracle's message texts and SQLite failures into those codes. The mapping
 * goes from the most exact evidence to the vaguest: an ORA number in the message, the extended
 * result code, the primary code, and last the wording of SQLite's message. The two directions fit
 * together, because a message built by Outcome::Failure starts with its ORA number, so an SQL
 * function's error passes through SQLite as text and comes out as the same code.
 */
#include "qrydll/OracleErrors.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qrydll {
namespace {

struct KnownError {
  int code;
  const char* text;
};

// The messages, in Oracle's own wording.
constexpr KnownError kKnownErrors[] = {
    {-1, "ORA-00001: unique constraint violated"},
    {kSessionsExceeded, "ORA-00018: maximum number of sessions exceeded"},
    {kSessionKilled, "ORA-00028: your session has been killed"},
    {kResourceBusy, "ORA-00054: resource busy and acquire with NOWAIT specified"},
    {kInvalidStatement, "ORA-00900: invalid SQL statement"},
    {kInvalidIdentifier, "ORA-00904: invalid identifier"},
    {kArgumentCount, "ORA-00909: invalid number of arguments"},
    {kInvalidCharacter, "ORA-00911: invalid character"},
    {kAmbiguousColumn, "ORA-00918: column ambiguously defined"},
    {kTableMissing, "ORA-00942: table or view does not exist"},
    {kNotLoggedOn, "ORA-01012: not logged on"},
    {kLogonDenied, "ORA-01017: invalid username/password; logon denied"},
    {kInsufficientPrivileges, "ORA-01031: insufficient privileges"},
    {kNotAvailable, "ORA-01034: ORACLE not available"},
    {kIoError, "ORA-01115: IO error reading block from file"},
    {kCannotInsertNull, "ORA-01400: cannot insert NULL"},
    {kNumberFormatInvalid, "ORA-01481: invalid number format model"},
    {kQuoteUnterminated, "ORA-01756: quoted string not properly terminated"},
    {kBlockCorrupted, "ORA-01578: ORACLE data block corrupted"},
    {kInvalidNumber, "ORA-01722: invalid number"},
    {kDateFormatUnknown, "ORA-01821: date format not recognized"},
    {kFormatEndsEarly,
     "ORA-01830: date format picture ends before converting entire input string"},
    {kInputTooShort, "ORA-01840: input value not long enough for date format"},
    {kYearOutOfRange,
     "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    {kMonthInvalid, "ORA-01843: not a valid month"},
    {kDayOutOfRange, "ORA-01847: day of month must be between 1 and last day of month"},
    {kHourOutOfRange, "ORA-01850: hour must be between 0 and 23"},
    {kMinuteOutOfRange, "ORA-01851: minutes must be between 0 and 59"},
    {kSecondOutOfRange, "ORA-01852: seconds must be between 0 and 59"},
    {kNonNumeric, "ORA-01858: a non-numeric character was found where a numeric was expected"},
    {kLiteralMismatch, "ORA-01861: literal does not match format string"},
    {kIntervalInvalid, "ORA-01867: the interval is invalid"},
    {kCheckViolated, "ORA-02290: check constraint violated"},
    {kUnimplemented, "ORA-03001: unimplemented feature"},
    {kEndOfChannel, "ORA-03113: end-of-file on communication channel"},
    {kNotConnected, "ORA-03114: not connected to ORACLE"},
    {kOutOfMemory, "ORA-04030: out of process memory"},
    {kUnresolvedIdentifier,
     "ORA-12154: TNS:could not resolve the connect identifier specified"},
    {kDbLinkLost, "ORA-28500: connection from ORACLE to a non-Oracle system returned this message"},
};

// compare() clips the range to the text's end, so a text shorter than the prefix is simply
// unequal.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

std::string OracleMessage(int code) {
  for (const KnownError& known : kKnownErrors) {
    if (known.code == code) return known.text;
  }
  // Codes are negated Oracle numbers, so the sign is turned back for printing: -77, which the
  // table lacks, gives "ORA-00077: error 77".
  long number = -static_cast<long>(code);
  char text[64];
  std::snprintf(text, sizeof text, "ORA-%05ld: error %ld", number, number);
  return text;
}

std::string OracleMessage(int code, const std::string& detail) {
  std::string text = OracleMessage(code);
  // The detail goes after the standard text because OracleCodeForSqlite expects the number at the
  // very start.
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

// No input maps to kOk, not even SQLITE_OK, so call this only after a failure.
int OracleCodeForSqlite(int extended_code, const std::string& message) {
  // Errors raised by the library's own SQL functions carry their number.
  if (StartsWith(message, "ORA-") && message.size() >= 9) {
    // Parsing stops at the colon, and base 10 keeps the leading zero from meaning octal:
    // "ORA-01722: invalid number" gives 1722 and so -1722.
    long number = std::strtol(message.c_str() + 4, nullptr, 10);
    // When no digits follow the prefix strtol gives 0, and the result codes below decide instead.
    if (number > 0 && number <= 99999) return -static_cast<int>(number);
  }
  // These kinds share the primary code SQLITE_CONSTRAINT, so they must be told apart before the
  // mask below drops the upper bits.
  switch (extended_code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return kUniqueViolated;
    case SQLITE_CONSTRAINT_NOTNULL:
      return kCannotInsertNull;
    default:
      break;
  }
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes
  // SQLITE_BUSY, 5. Constraint kinds not picked out above, foreign keys among them, end as
  // kCheckViolated.
  switch (extended_code & 0xff) {
    case SQLITE_CONSTRAINT:
      return kCheckViolated;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kResourceBusy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kInsufficientPrivileges;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return kBlockCorrupted;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
      return kIoError;
    case SQLITE_NOMEM:
      return kOutOfMemory;
    default:
      break;
  }
  // SQLite reports missing tables, unknown columns and syntax errors alike as SQLITE_ERROR, so
  // only the wording separates them. These prefixes must match SQLite's English texts; an
  // unmatched message falls through to -900.
  if (StartsWith(message, "no such table") || StartsWith(message, "no such view")) {
    return kTableMissing;
  }
  if (StartsWith(message, "no such column") || StartsWith(message, "no such function")) {
    return kInvalidIdentifier;
  }
  if (StartsWith(message, "ambiguous column name")) return kAmbiguousColumn;
  if (Contains(message, "wrong number of arguments")) return kArgumentCount;
  if (StartsWith(message, "unrecognized token")) return kInvalidCharacter;
  return kInvalidStatement;
}

Outcome Outcome::Failure(int code, const std::string& detail) {
  Outcome outcome;
  outcome.code = code;
  outcome.message = OracleMessage(code, detail);
  return outcome;
}

}  // namespace qrydll
