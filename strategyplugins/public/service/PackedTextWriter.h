// Writes a compact packed text (the layout of service/Packer.h) straight
// into one growing buffer, row after row, each value in place: the bytes
// are those that CPacker::Pack gives for the same columns and rows, without
// a copy of every value kept in between.  For the servers' large replies.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTWRITER_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTWRITER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "service/Packer.h"

class CPackedTextWriter {
 public:
  // Writes into `*out`, whose text it replaces (a failed Begin leaves it
  // empty); `*out` must outlive the writer and is read only after Finish.
  // Its memory is used again: a string that held a text as long does not
  // grow, and is not cleared byte by byte first.
  explicit CPackedTextWriter(std::string* out);
  CPackedTextWriter(const CPackedTextWriter&) = delete;
  CPackedTextWriter& operator=(const CPackedTextWriter&) = delete;

  // Writes the header with `count` columns named `names`, with room for
  // `expected_bytes` more.  Returns false (and writes nothing) when a name
  // is longer than CPacker::kMaxNameLength or `count` is 0 or above
  // CPacker::kMaxColumns.  REQUIRES: called once, first.
  bool Begin(const char* const* names, int count, std::size_t expected_bytes);

  // Starts a row of `fields` values.  REQUIRES: 0 <= fields <=
  // CPacker::kMaxFields; fewer than CPacker::kMaxRows rows so far.
  void BeginRow(int fields);
  // Room for the row's next value, `capacity` bytes; write it there and
  // hand its length to CommitValue.  The pointer is valid until the next
  // call.  REQUIRES: capacity <= CPacker::kMaxValueLength.
  char* ValueSpace(std::size_t capacity) {
    char* at = Grow(capacity + 1);
    used_ -= capacity + 1;
    return at;
  }
  void CommitValue(std::size_t length) {
    char* const base = &(*out_)[0];
    base[used_ + length] = kSeparator;
    used_ += length + 1;
    PutValueLength(length, base + lengths_at_ + 2 * static_cast<std::size_t>(next_field_++));
  }
  // The row's next value: a copy of `length` bytes, cut to
  // CPacker::kMaxValueLength.
  void AddValue(const char* data, std::size_t length) {
    if (length > kMaxValue) length = kMaxValue;
    char* at = ValueSpace(length);
    if (length > 0) std::memcpy(at, data, length);
    CommitValue(length);
  }
  // Ends the row.  REQUIRES: as many values as BeginRow announced.
  void EndRow();

  // A row written straight into room made for all of it at once, for rows
  // of many values: its values go in without a check each.  Valid until
  // the row is ended; no other call on the writer meanwhile.
  class Row {
   public:
    // Room for the next value; write it there and hand its length to
    // CommitValue.  REQUIRES: no more than the row's room is used.
    char* ValueSpace() const { return at_; }
    void CommitValue(std::size_t length) {
      at_[length] = kSeparator;
      at_ += length + 1;
      PutValueLength(length, lengths_);
      lengths_ += 2;
    }
    // The next value: a copy of `length` bytes, cut to
    // CPacker::kMaxValueLength.
    void AddValue(const char* data, std::size_t length) {
      if (length > kMaxValue) length = kMaxValue;
      if (length > 0) std::memcpy(at_, data, length);
      CommitValue(length);
    }

   private:
    friend class CPackedTextWriter;
    Row(char* lengths, char* at) : lengths_(lengths), at_(at) {}
    char* lengths_;
    char* at_;
  };
  // Starts a row of `fields` values that take at most `most_bytes` bytes
  // together (each cut to CPacker::kMaxValueLength, separators not
  // counted).  REQUIRES: as BeginRow(fields).
  Row BeginRow(int fields, std::size_t most_bytes);
  // Ends `row`.  REQUIRES: as many values as BeginRow announced.
  void EndRow(const Row& row);

  int rows() const { return rows_; }

  // Writes the row count; with `final_nul` also the final 0x00.
  void Finish(bool final_nul);

 private:
  static constexpr char kSeparator = CPacker::kSeparator;
  static constexpr std::size_t kMaxValue = CPacker::kMaxValueLength;

  // A value's 2-digit length: base-255 digits stored as d ^ 0xFF.
  static void PutValueLength(std::size_t length, char* digits) {
    const std::uint32_t n = static_cast<std::uint32_t>(length);
    digits[0] = static_cast<char>(static_cast<unsigned char>(n % 255) ^ 0xFF);
    digits[1] = static_cast<char>(static_cast<unsigned char>(n / 255) ^ 0xFF);
  }

  // Makes room for `bytes` more and returns where they go.
  char* Grow(std::size_t bytes) {
    if (out_->size() - used_ < bytes) Enlarge(bytes);
    char* at = &(*out_)[0] + used_;
    used_ += bytes;
    return at;
  }
  void Enlarge(std::size_t bytes);

  std::string* out_;
  std::size_t used_ = 0;
  int rows_ = 0;
  // The row being written: where it starts, its lengths and its values.
  std::size_t row_start_ = 0;
  std::size_t lengths_at_ = 0;
  int row_fields_ = 0;
  int next_field_ = 0;
};

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDTEXTWRITER_H_
