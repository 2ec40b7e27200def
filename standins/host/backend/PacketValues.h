// Strict reading of request values whatever kind they were put as: the
// plug-in declares some numeric fields as text and puts numbers into them.
#ifndef STANDINS_HOST_BACKEND_PACKETVALUES_H_
#define STANDINS_HOST_BACKEND_PACKETVALUES_H_

#include <cstdint>
#include <string>

#include "message/Packet.h"

namespace host {

// Finds the columns `names` (null-terminated list) in `dataset` and stores
// their indexes in `indexes`.  Returns false with the first missing name in
// `*missing`.
bool FindColumns(const Dataset& dataset, const char* const* names, int* indexes,
                 std::string* missing);

// A whole number: an integer, an integral double, or a text that is a
// decimal integer and nothing else.  Returns false for anything else.
bool ReadWholeNumber(const Row& row, int column, std::int64_t* value);

// A finite number: an integer, a double, or a text that is a decimal number
// and nothing else.  Returns false for anything else.
bool ReadNumber(const Row& row, int column, double* value);

// Parses a decimal integer (optional sign, digits, nothing else).
bool ParseWholeNumber(const std::string& text, std::int64_t* value);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_PACKETVALUES_H_
