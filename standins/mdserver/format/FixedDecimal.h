// Decimal texts of the reply's numbers, written straight into a buffer:
// the same bytes as printf's "%.<decimals>f" and "%d" give, without the
// cost of printf's general machinery.
#ifndef STANDINS_MDSERVER_FORMAT_FIXEDDECIMAL_H_
#define STANDINS_MDSERVER_FORMAT_FIXEDDECIMAL_H_

#include <cstddef>
#include <cstdint>

namespace mdserver {

// Room that FormatFixed may need: the longest "%.4f" of a double (309
// digits, a sign, a point and four decimals) with its NUL.
constexpr std::size_t kMaxFixedText = 320;

// Writes `value` as snprintf(out, kMaxFixedText, "%.*f", decimals, value)
// does (ties to even on the exact binary value, "-0.0000" for negative
// zero, "inf" and "nan" as printf spells them) and returns the length.
// No NUL is written.  REQUIRES: 0 <= decimals <= 9; `out` has
// kMaxFixedText bytes.
int FormatFixed(double value, int decimals, char* out);

// Writes `value` as "%d" does and returns the length (at most 11 bytes).
int FormatInt(std::int32_t value, char* out);

}  // namespace mdserver

#endif  // STANDINS_MDSERVER_FORMAT_FIXEDDECIMAL_H_
