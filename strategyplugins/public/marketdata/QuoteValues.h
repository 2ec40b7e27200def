// The numbers of a market-data reply, read as atoi and atof read them, but
// without atoi's undefined behaviour on overflow and with a shortcut for
// the plain decimals that make up nearly every value.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEVALUES_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEVALUES_H_

#include <cstdint>

// The leading integer of the NUL-terminated `text` (after blanks and a
// sign, as strtoll reads it), clamped to the int32 range; 0 when there is
// none.
std::int32_t ParseQuoteInt(const char* text);

// strtod(text, nullptr), bit for bit.  A plain decimal ("-12.3456", at most
// 15 digits) is read without strtod where the target computes doubles
// without excess precision, because there one division of two exact
// doubles is correctly rounded just as strtod's result is.
double ParseQuoteDouble(const char* text);

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEVALUES_H_
