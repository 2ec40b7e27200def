/*
 * Finds the shortest exponent form that strtod reads back as the same double, then places the
 * decimal point itself; the Oracle form only trims the leading zero from that result.
 */
#include "qrydll/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qrydll {

std::string IntegerText(std::int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

std::string ShortestDecimalText(double value) {
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (std::isnan(value)) return "NaN";
  if (value == 0) return "0";
  // The fewest significant digits that read back exactly, in exponent form.
  char scientific[40];
  // Seventeen significant digits identify every finite double, so the loop ends with an exact
  // text; 0.1 already stops at the first pass with "1e-01".
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  // "-d.ddde+XX" -> sign, digits, exponent.
  std::string text = scientific;
  bool negative = text[0] == '-';
  std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  int exponent = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string plain;
  const int count = static_cast<int>(digits.size());
  // The exponent is the number of digits before the point, less one: digits "15" give "1500" for
  // exponent 3, "1.5" for 0 and "0.015" for -2.
  if (exponent >= count - 1) {
    plain = digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
  } else if (exponent >= 0) {
    plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return negative ? "-" + plain : plain;
}

std::string OracleNumberText(double value) {
  std::string text = ShortestDecimalText(value);
  // Zero is the text "0" without a point, so it keeps its digit.
  if (text.compare(0, 2, "0.") == 0) return text.substr(1);
  if (text.compare(0, 3, "-0.") == 0) return "-" + text.substr(2);
  return text;
}

}  // namespace qrydll
