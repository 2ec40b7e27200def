// The number at the start of a text, read the way atoi reads it, but with a
// defined result for every text.
#ifndef STRATEGYPLUGINS_PUBLIC_TEXTREAD_LEADINGINTEGER_H_
#define STRATEGYPLUGINS_PUBLIC_TEXTREAD_LEADINGINTEGER_H_

// Skips leading white space, reads an optional sign and the decimal digits
// that follow, and stops at the first other character.  Returns 0 when no
// digit follows (null included); a value outside the int range is clamped
// to INT_MIN or INT_MAX, so a large number never turns into 0.
int LeadingInteger(const char* text);

#endif  // STRATEGYPLUGINS_PUBLIC_TEXTREAD_LEADINGINTEGER_H_
