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

// A 2-digit number of the text; false when a byte is 0x00.
inline bool ReadTwoDigits(const char* in, std::uint32_t* value) {
  const unsigned char low = static_cast<unsigned char>(in[0]);
  const unsigned char high = static_cast<unsigned char>(in[1]);
  if (low == 0 || high == 0) return false;
  *value = (high ^ 0xFFu) * kPackedDigitBase + (low ^ 0xFFu);
  return true;
}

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
    const char* lengths = text + pos;
    pos += static_cast<std::size_t>(field_count) * kValueLengthDigits;
    for (std::uint32_t f = 0; f < field_count; ++f) {
      std::uint32_t value_length = 0;
      if (!ReadTwoDigits(lengths + f * kValueLengthDigits, &value_length)) return kRejectBadNumber;
      if (length - pos < static_cast<std::size_t>(value_length) + 1) return kRejectTruncatedRow;
      char* value = text + pos;
      pos += value_length;
      const char after = text[pos];
      if (after != CPacker::kSeparator && after != CPacker::kEnd) return kRejectBadValueSeparator;
      text[pos] = '\0';
      pos += 1;
      sink->Value(f, value, value_length);
    }
  }
  return nullptr;
}

}  // namespace packed_scan

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTSCAN_H_
