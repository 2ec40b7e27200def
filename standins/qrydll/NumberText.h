// Decimal texts of numbers: the form of the result document and Oracle's
// to_char(number).
#ifndef STANDINS_QRYDLL_NUMBERTEXT_H_
#define STANDINS_QRYDLL_NUMBERTEXT_H_

#include <cstdint>
#include <string>

namespace qrydll {

// Plain decimal text, never an exponent: "42", "-7".
std::string IntegerText(std::int64_t value);

// The shortest plain decimal text that reads back as exactly `value`:
// 0.1 -> "0.1", 3.0 -> "3", 1e20 -> "100000000000000000000", -0.0 -> "0".
// Infinities give "Infinity" / "-Infinity".
std::string ShortestDecimalText(double value);

// Oracle's to_char(number): the shortest text without the zero before the
// decimal point (0.5 -> ".5", -0.25 -> "-.25").
std::string OracleNumberText(double value);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_NUMBERTEXT_H_
