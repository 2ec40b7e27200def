// The error codes of the query library (negated Oracle numbers), their
// messages, and the mapping of SQLite's failures onto them.  Every code and
// message text is written here once.
#ifndef STANDINS_QRYDLL_ORACLEERRORS_H_
#define STANDINS_QRYDLL_ORACLEERRORS_H_

#include <string>

namespace qrydll {

constexpr int kOk = 0;
constexpr int kConnectFailed = -1;           // connectDb's only failure result
constexpr int kUniqueViolated = -1;          // ORA-00001
constexpr int kResourceBusy = -54;           // ORA-00054
constexpr int kSessionsExceeded = -18;       // ORA-00018
constexpr int kSessionKilled = -28;          // ORA-00028
constexpr int kInvalidStatement = -900;      // ORA-00900
constexpr int kInvalidIdentifier = -904;     // ORA-00904
constexpr int kArgumentCount = -909;         // ORA-00909
constexpr int kInvalidCharacter = -911;      // ORA-00911
constexpr int kAmbiguousColumn = -918;       // ORA-00918
constexpr int kTableMissing = -942;          // ORA-00942
constexpr int kNotLoggedOn = -1012;          // ORA-01012
constexpr int kLogonDenied = -1017;          // ORA-01017
constexpr int kNotAvailable = -1034;         // ORA-01034
constexpr int kInsufficientPrivileges = -1031;  // ORA-01031
constexpr int kIoError = -1115;              // ORA-01115
constexpr int kCannotInsertNull = -1400;     // ORA-01400
constexpr int kNumberFormatInvalid = -1481;  // ORA-01481
constexpr int kQuoteUnterminated = -1756;   // ORA-01756
constexpr int kBlockCorrupted = -1578;       // ORA-01578
constexpr int kInvalidNumber = -1722;        // ORA-01722
constexpr int kDateFormatUnknown = -1821;    // ORA-01821
constexpr int kFormatEndsEarly = -1830;      // ORA-01830
constexpr int kInputTooShort = -1840;        // ORA-01840
constexpr int kYearOutOfRange = -1841;       // ORA-01841
constexpr int kMonthInvalid = -1843;         // ORA-01843
constexpr int kDayOutOfRange = -1847;        // ORA-01847
constexpr int kHourOutOfRange = -1850;       // ORA-01850
constexpr int kMinuteOutOfRange = -1851;     // ORA-01851
constexpr int kSecondOutOfRange = -1852;     // ORA-01852
constexpr int kNonNumeric = -1858;           // ORA-01858
constexpr int kLiteralMismatch = -1861;      // ORA-01861
constexpr int kIntervalInvalid = -1867;      // ORA-01867
constexpr int kCheckViolated = -2290;        // ORA-02290
constexpr int kUnimplemented = -3001;        // ORA-03001
constexpr int kEndOfChannel = -3113;         // ORA-03113
constexpr int kNotConnected = -3114;         // ORA-03114
constexpr int kOutOfMemory = -4030;          // ORA-04030
constexpr int kUnresolvedIdentifier = -12154;  // ORA-12154
constexpr int kDbLinkLost = -28500;          // ORA-28500

// Returns the standard text of `code`, e.g. "ORA-00942: table or view does
// not exist"; an unknown code gives "ORA-nnnnn: error nnnnn".
std::string OracleMessage(int code);

// OracleMessage(code) followed by " (" + detail + ")" when detail is not
// empty.
std::string OracleMessage(int code, const std::string& detail);

// Maps a failed SQLite call (extended result code and sqlite3_errmsg text)
// to a code.  A message that starts "ORA-nnnnn" (raised by the library's
// own SQL functions) gives that number.
int OracleCodeForSqlite(int extended_code, const std::string& message);

// A code and its message; code 0 means success.
struct Outcome {
  int code = kOk;
  std::string message;

  bool ok() const { return code == kOk; }
  static Outcome Success() { return Outcome(); }
  // The standard message of `code`, with `detail` appended in parentheses.
  static Outcome Failure(int code, const std::string& detail = std::string());
};

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_ORACLEERRORS_H_
