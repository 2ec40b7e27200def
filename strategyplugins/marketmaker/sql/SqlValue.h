// Checks and quoting of the values that the statement builders insert into
// their statement texts.
#ifndef STRATEGYPLUGINS_MARKETMAKER_SQL_SQLVALUE_H_
#define STRATEGYPLUGINS_MARKETMAKER_SQL_SQLVALUE_H_

#include <string>

// True when `text` is a decimal integer: an optional '-' followed by one or
// more ASCII digits, and nothing else (no blanks, no '+', no full-width
// digits).  The length is not limited: the numeral is inserted as text, so
// a 40-digit numeral is as valid as "12".
bool IsDecimalNumeral(const std::string& text);

// Returns `text` with every single quote doubled, ready to stand between
// the single quotes of an SQL string literal.  Nothing else is escaped; a
// GBK trail byte is never a quote, so GBK text is doubled safely byte by
// byte.
std::string DoubleSingleQuotes(const std::string& text);

#endif  // STRATEGYPLUGINS_MARKETMAKER_SQL_SQLVALUE_H_
