// Cutting a text into fields at a separator character.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PARAMS_GETFIELD_H_
#define STRATEGYPLUGINS_MARKETMAKER_PARAMS_GETFIELD_H_

#include <string>

// Returns field `index` (0-based) of `text`: the bytes after the index-th
// `separator` (from the start for 0) up to the next separator or the end.
// Nothing is trimmed.  Empty when the text has fewer fields or index < 0.
std::string GetField(const std::string& text, int index, char separator);
// The same for a NUL-terminated text; a null text has no fields.
std::string GetField(const char* text, int index, char separator);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PARAMS_GETFIELD_H_
