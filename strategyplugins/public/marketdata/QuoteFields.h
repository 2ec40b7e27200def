// The quote fields of a reply of "HQTRAN_BATCH": the column each is read
// from, the message its missing column is logged with, and where and how
// its value goes into a QuoteRecord.
#ifndef STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEFIELDS_H_
#define STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEFIELDS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "marketdata/QuoteRecord.h"
#include "marketdata/QuoteValues.h"

// How a value is read: a text copied and cut to its field, the market as
// the value's first character, a double as atof reads it, an int32 as
// atoi reads it (clamped).
enum class QuoteFieldKind : std::uint8_t { kText, kMarket, kDouble, kInt };

struct QuoteField {
  const char* column;
  const char* missing_message;  // "no such field : %s" or "no such field = %s"
  QuoteFieldKind kind;
  std::size_t offset;  // of the field in QuoteRecord
  std::size_t size;    // of the field in bytes (a text's with its NUL)
};

// The quote fields in the order they are read.
extern const QuoteField kQuoteFields[];
extern const int kQuoteFieldCount;

// Stores the non-empty `value` (`length` bytes, then a NUL) into
// `field` of `*record`.
QUOTE_VALUES_INLINE void StoreQuoteValue(const QuoteField& field, const char* value,
                                         std::uint32_t length, QuoteRecord* record) {
  // QuoteRecord is standard-layout: its fields are reached by offset, and
  // written as their bytes.
  char* const target = reinterpret_cast<char*>(record) + field.offset;
  switch (field.kind) {
    case QuoteFieldKind::kDouble: {
      const double number = ParseQuoteDouble(value, length);
      std::memcpy(target, &number, sizeof number);
      break;
    }
    case QuoteFieldKind::kInt: {
      const std::int32_t number = ParseQuoteInt(value, length);
      std::memcpy(target, &number, sizeof number);
      break;
    }
    case QuoteFieldKind::kText: {
      // Up to the value's NUL, cut to leave room for the field's.
      const std::size_t limit = length < field.size - 1 ? length : field.size - 1;
      std::size_t n = 0;
      while (n < limit && value[n] != '\0') ++n;
      std::memcpy(target, value, n);
      target[n] = '\0';
      break;
    }
    case QuoteFieldKind::kMarket:
      *target = value[0];
      break;
  }
}

#endif  // STRATEGYPLUGINS_PUBLIC_MARKETDATA_QUOTEFIELDS_H_
