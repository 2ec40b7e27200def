// The checks of a compact packed text (the layout of service/Packer.h) as it
// is decoded in place: one walk over the text that hands its columns, rows
// and values to a sink while it checks them.  CPacker::Unpack keeps what it
// is given; a reader of a large reply can use each row as it comes, without
// a list of every value.  Both therefore accept and refuse exactly the same
// texts, for the same reasons.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTSCAN_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTSCAN_H_

#include <cstddef>
#include <cstdint>

#include "service/PackedLayout.h"
#include "service/PackedNumber.h"
#include "service/Packer.h"

// The walk is inlined into each decoder, where its sink's state can stay
// in registers.
#if defined(__GNUC__)
#define PACKED_SCAN_INLINE __attribute__((always_inline)) inline
#else
#define PACKED_SCAN_INLINE inline
#endif

namespace packed_scan {

// Why a text is refused.
inline constexpr char kRejectEmpty[] = "the text is empty";
inline constexpr char kRejectNoMarker[] = "the first byte is not the marker 0x40";
inline constexpr char kRejectNoVersion[] = "the version byte is 0x00";
inline constexpr char kRejectTruncatedHeader[] = "the text ends inside its header";
inline constexpr char kRejectBadNumber[] = "a number holds the byte 0x00";
inline constexpr char kRejectNoColumns[] = "the column count is 0";
inline constexpr char kRejectBadColumnSeparator[] = "a column name is not followed by 0x01";
inline constexpr char kRejectHeaderLength[] = "the header length disagrees with the column list";
inline constexpr char kRejectTooManyRows[] = "the row count is larger than the text can hold";
inline constexpr char kRejectTruncatedRow[] = "the text ends inside a row";
inline constexpr char kRejectBadValueSeparator[] = "a value is not followed by 0x01 or 0x00";
inline constexpr char kRejectNoRows[] = "the text has no rows";

// Walks the `length` bytes at `text`, overwriting the separator after each
// column name and each value with 0x00, and tells `*sink` what it finds:
//
//   Column(char* name, std::uint32_t length)   each column, in order;
//   Rows(std::uint32_t rows, std::size_t most_values)
//                                              once the header is through
//                                              (most_values: the most the
//                                              rest of the text can hold);
//   Row(std::uint32_t fields)                  each row, in order;
//   Value(std::uint32_t field, char* value, std::uint32_t length)
//                                              each of its fields, in order.
//
// Names and values are NUL-terminated where they lie.  No byte at or after
// text[length] is read or written.  Returns null when the whole text is
// sound (it may have no rows), otherwise the reason it is refused; the sink
// has then seen only part of it.
template <typename Sink>
PACKED_SCAN_INLINE const char* ScanPackedText(char* text, std::size_t length, Sink* sink) {
  using namespace packed_layout;
  // Every read below is preceded by a check against what is left, so no
  // byte at or after text + length is touched whatever the input.
  if (text == nullptr || length == 0) return kRejectEmpty;
  if (text[0] != CPacker::kMarker) return kRejectNoMarker;
  if (length < 2) return kRejectTruncatedHeader;
  if (text[1] == CPacker::kEnd) return kRejectNoVersion;
  if (length < kFixedHeaderBytes) return kRejectTruncatedHeader;

  std::size_t pos = kRowCountOffset;
  std::uint32_t row_count = 0;
  std::uint32_t column_count = 0;
  std::uint32_t header_length = 0;
  if (!ReadPackedNumber(text + pos, kRowCountDigits, &row_count)) return kRejectBadNumber;
  pos += kRowCountDigits;
  if (!ReadPackedCount(text[pos], &column_count)) return kRejectBadNumber;
  if (column_count == 0) return kRejectNoColumns;
  pos += 1;
  if (!ReadPackedNumber(text + pos, kHeaderLengthDigits, &header_length)) return kRejectBadNumber;
  pos += kHeaderLengthDigits;

  for (std::uint32_t i = 0; i < column_count; ++i) {
    std::uint32_t name_length = 0;
    if (pos >= length) return kRejectTruncatedHeader;
    if (!ReadPackedCount(text[pos], &name_length)) return kRejectBadNumber;
    pos += 1;
    if (length - pos < static_cast<std::size_t>(name_length) + 1) return kRejectTruncatedHeader;
    char* name = text + pos;
    pos += name_length;
    if (text[pos] != CPacker::kSeparator) return kRejectBadColumnSeparator;
    text[pos] = '\0';
    pos += 1;
    sink->Column(name, name_length);
  }
  if (pos != header_length) return kRejectHeaderLength;

  // Each row needs at least its length and its field count, so a count that
  // the rest of the text cannot hold is refused before anything is reserved.
  if (static_cast<unsigned long long>(row_count) * kMinRowBytes > length - pos) {
    return kRejectTooManyRows;
  }
  // Every value takes at least its 2-digit length and its separator.
  sink->Rows(row_count, (length - pos) / (kValueLengthDigits + 1));

  for (std::uint32_t r = 0; r < row_count; ++r) {
    // The row length is not examined: every field is checked on its own.
    if (length - pos < kMinRowBytes) return kRejectTruncatedRow;
    pos += kRowLengthDigits;
    std::uint32_t field_count = 0;
    if (!ReadPackedCount(text[pos], &field_count)) return kRejectBadNumber;
    pos += 1;
    if (length - pos < static_cast<std::size_t>(field_count) * kValueLengthDigits) {
      return kRejectTruncatedRow;
    }
    sink->Row(field_count);
    // The values of the row, read through pointers kept in registers: per
    // value one test of its length bytes, one of its room, one of its
    // separator (0x01 and 0x00 are the only bytes below 0x02).
    const unsigned char* digits = reinterpret_cast<const unsigned char*>(text + pos);
    char* at = text + pos + static_cast<std::size_t>(field_count) * kValueLengthDigits;
    char* const text_end = text + length;
    static_assert(CPacker::kSeparator == 0x01 && CPacker::kEnd == 0x00, "the two separators");
    for (std::uint32_t f = 0; f < field_count; ++f, digits += kValueLengthDigits) {
      const std::uint32_t low = digits[0];
      const std::uint32_t high = digits[1];
      if ((low == 0) | (high == 0)) return kRejectBadNumber;
      const std::uint32_t value_length = (high ^ 0xFFu) * kPackedDigitBase + (low ^ 0xFFu);
      if (static_cast<std::size_t>(text_end - at) <= value_length) return kRejectTruncatedRow;
      char* const value = at;
      at += value_length;
      if (static_cast<unsigned char>(*at) > 0x01) return kRejectBadValueSeparator;
      *at = '\0';
      ++at;
      sink->Value(f, value, value_length);
    }
    pos = static_cast<std::size_t>(at - text);
  }
  return nullptr;
}

}  // namespace packed_scan

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTSCAN_H_
