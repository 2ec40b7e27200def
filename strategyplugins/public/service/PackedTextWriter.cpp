/*
 * Builds the packed text in one pass over a single string, with `used_` as the write position and
 * the string's size as the room made so far. Lengths and counts that stand before the bytes they
 * describe are held open and filled in later, the row count last of all. Calls run Begin, then one
 * row at a time, then Finish, which cuts the string back to `used_`. Positions are kept as offsets
 * because growth can move the string; a Row can use plain pointers since its whole room is made
 * first.
 */
#include "service/PackedTextWriter.h"

#include <cstring>

#include "service/PackedLayout.h"
#include "service/PackedNumber.h"
#include "service/Packer.h"

using namespace packed_layout;

// PutValueLength writes exactly two bytes and its callers step by 2, so any other digit count has
// to stop the build.
static_assert(kValueLengthDigits == 2, "value lengths of two digits");

CPackedTextWriter::CPackedTextWriter(std::string* out) : out_(out) {}

void CPackedTextWriter::Enlarge(std::size_t bytes) {
  // Doubling keeps repeated growth cheap, but a large request wins: size 100 with 90 used and 200
  // wanted gives 290, not 200.
  std::size_t size = out_->size() * 2;
  if (size < used_ + bytes) size = used_ + bytes;
  out_->resize(size);
}

bool CPackedTextWriter::Begin(const char* const* names, int count, std::size_t expected_bytes) {
  if (count <= 0 || count > CPacker::kMaxColumns) {
    out_->clear();
    return false;
  }
  std::size_t header = kFixedHeaderBytes;
  for (int i = 0; i < count; ++i) {
    const std::size_t length = std::strlen(names[i]);
    if (length > static_cast<std::size_t>(CPacker::kMaxNameLength)) {
      out_->clear();
      return false;
    }
    header += 1 + length + 1;
  }
  // The old text is written over; only room beyond it is filled first.
  if (out_->size() < header + expected_bytes + 1) out_->resize(header + expected_bytes + 1);
  char* p = Grow(header);
  *p++ = CPacker::kMarker;
  *p++ = CPacker::kVersion;
  // A placeholder: the number of rows is known only at Finish, which writes over these digits.
  WritePackedNumber(0, kRowCountDigits, p);
  p += kRowCountDigits;
  *p++ = PackedCountByte(static_cast<std::uint32_t>(count));
  WritePackedNumber(static_cast<std::uint32_t>(header), kHeaderLengthDigits, p);
  p += kHeaderLengthDigits;
  for (int i = 0; i < count; ++i) {
    const std::size_t length = std::strlen(names[i]);
    *p++ = PackedCountByte(static_cast<std::uint32_t>(length));
    std::memcpy(p, names[i], length);
    p += length;
    *p++ = CPacker::kSeparator;
  }
  return true;
}

void CPackedTextWriter::BeginRow(int fields) {
  row_start_ = used_;
  row_fields_ = fields;
  next_field_ = 0;
  // The row length and the value lengths are written at EndRow and
  // CommitValue; their bytes are held here.
  char* p = Grow(kRowLengthDigits + 1 + static_cast<std::size_t>(fields) * kValueLengthDigits);
  p[kRowLengthDigits] = PackedCountByte(static_cast<std::uint32_t>(fields));
  lengths_at_ = row_start_ + kRowLengthDigits + 1;
}

void CPackedTextWriter::EndRow() {
  // The length counts its own digits: two values of 3 and 0 bytes give 3 + 1 + 2 * 2 + 4 + 1 = 13.
  WritePackedNumber(static_cast<std::uint32_t>(used_ - row_start_), kRowLengthDigits,
                    &(*out_)[0] + row_start_);
  ++rows_;
}

CPackedTextWriter::Row CPackedTextWriter::BeginRow(int fields, std::size_t most_bytes) {
  const std::size_t head =
      kRowLengthDigits + 1 + static_cast<std::size_t>(fields) * kValueLengthDigits;
  // The room is made now, and the text is not moved before the row ends.
  const std::size_t room = head + most_bytes + static_cast<std::size_t>(fields);
  if (out_->size() - used_ < room) Enlarge(room);
  row_start_ = used_;
  char* const start = &(*out_)[0] + used_;
  start[kRowLengthDigits] = PackedCountByte(static_cast<std::uint32_t>(fields));
  return Row(start + kRowLengthDigits + 1, start + head);
}

void CPackedTextWriter::EndRow(const Row& row) {
  // Until here `used_` still stood at the row's start; the row's end pointer now becomes an offset
  // again.
  used_ = static_cast<std::size_t>(row.at_ - &(*out_)[0]);
  EndRow();
}

void CPackedTextWriter::Finish(bool final_nul) {
  if (final_nul) *Grow(1) = CPacker::kEnd;
  out_->resize(used_);
  // After a failed Begin there is no header to hold the count.
  if (out_->size() >= kFixedHeaderBytes) {
    WritePackedNumber(static_cast<std::uint32_t>(rows_), kRowCountDigits,
                      &(*out_)[0] + kRowCountOffset);
  }
}
