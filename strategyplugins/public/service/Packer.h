// CPacker: the compact packed record text in which market-data requests and
// replies travel as one NUL-terminated Tuxedo STRING buffer.
//
//   marker 0x40, version "1", row count (3 digits), column count (count
//   byte, never 0), header length (3 digits: marker through the last column
//   separator); per column: name length (count byte), name, 0x01; per row:
//   row length (3 digits: the row's first byte through its last separator),
//   field count (count byte), one 2-digit length per field, then each value
//   followed by 0x01; a final 0x00.  Numbers: see service/PackedNumber.h.
//
// A packer either builds a text (AddColumn, AddRow, SetValue, Pack) or
// decodes one in place (Unpack); both are read the same way.  It lives for
// one request or one reply.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_PACKER_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_PACKER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPacker {
 public:
  static constexpr char kMarker = 0x40;
  static constexpr char kVersion = '1';
  static constexpr char kSeparator = 0x01;
  static constexpr char kEnd = 0x00;
  // Values set by the program are cut to this many bytes.
  static constexpr int kMaxValueLength = 64516;
  // A count byte holds n % 255, so a name, a column list or a row can have
  // at most 254 of its items; one more would read back as 0.
  static constexpr int kMaxNameLength = 254;
  static constexpr int kMaxColumns = 254;
  static constexpr int kMaxFields = 254;
  // The row count is a 3-digit number.
  static constexpr int kMaxRows = 16581374;

  CPacker();
  ~CPacker();
  CPacker(const CPacker&) = delete;
  CPacker& operator=(const CPacker&) = delete;

  // ---- Building ----

  // Appends a column whose name is a copy of `name` (NUL-terminated).
  // Returns its index, or -1 when `name` is null, longer than
  // kMaxNameLength, or kMaxColumns columns exist.
  int AddColumn(const char* name);

  // Appends an empty row and makes it the current row.  Returns its index,
  // or -1 when kMaxRows rows exist.
  int AddRow();

  // Sets field `column` of the current row to a copy of `length` bytes at
  // `data`, cut to kMaxValueLength.  Fields before it that were never set
  // are empty.  Returns 0, or -1 when there is no current row, `column` is
  // outside 0..kMaxFields-1, or memory runs out.
  int SetValue(int column, const char* data, int length);
  // The same with a NUL-terminated text (null counts as empty).
  int SetValue(int column, const char* text);

  // The byte length of the packed text including its final 0x00.  The
  // header and every row always fit their 3-digit lengths: the limits on
  // names, columns, fields and values above keep them below it (checked
  // when this is compiled).
  long long PackedLength() const;

  // Writes the packed text with its final 0x00 into `out`.  Returns the
  // number of bytes written, or -1 when `out` is null or PackedLength() is
  // greater than `capacity`.
  long long Pack(char* out, std::size_t capacity) const;

  // The packed text (with its final 0x00 as the string's last byte), or an
  // empty string when it cannot be packed.
  std::string Pack() const;

  // ---- Unpacking ----

  // Decodes the `length` bytes at `text` in place: each separator after a
  // column name or a value is overwritten with 0x00, and names and values
  // point into `text`.  No byte at or after text[length] is read or written.
  // Returns the number of rows, 0 for a well-formed text without rows (which
  // callers reject as well), or -1 when the text is rejected; RejectReason()
  // then says why.  Replaces whatever the packer held.
  // REQUIRES: `text` outlives the packer.
  int Unpack(char* text, std::size_t length);

  // Why the last Unpack returned -1 or 0 (empty after a success).
  const char* RejectReason() const { return reject_reason_; }

  // ---- Reading ----

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return static_cast<int>(rows_.size()); }

  // The NUL-terminated name of `column`, or null when out of range.
  const char* ColumnName(int column) const;

  // The index of the first column named exactly `name` (case-sensitive), or
  // -1 when there is none.
  int FindColumn(const char* name) const;

  // The NUL-terminated value of field `column` in row `row`; "" when the
  // row has fewer fields; null when `row` or `column` is out of range.
  const char* GetValue(int row, int column) const;
  // Its length in bytes (0 when GetValue would give "" or null).
  int GetValueLength(int row, int column) const;

  // A cursor over the rows.  First() moves to row 0, Next() one row on;
  // IsValidRow() is false after Unpack until First(), on a packer without
  // rows and past the last row (AddRow also moves it, to the new row).
  // CurrentRow() is -1 when there is no current row.
  void First();
  void Next();
  bool IsValidRow() const;
  int CurrentRow() const { return current_row_; }
  // GetValue(CurrentRow(), column); null when the cursor is not on a row.
  const char* GetValue(int column) const;

 private:
  // `owned`: the bytes are a copy in blocks_; otherwise they lie inside
  // the text given to Unpack.
  struct Column {
    const char* name;  // NUL-terminated
    int length;
    bool owned;
  };
  struct Cell {
    const char* data;  // NUL-terminated
    int length;
    bool owned;
  };
  // A row's cells are cells_[first] .. cells_[first + count - 1]: the
  // cells of all rows lie in one list, so that neither building nor
  // unpacking allocates per row.
  struct Row {
    std::size_t first;
    std::size_t count;
  };

  // Receives the parts of a text that Unpack decodes.
  class UnpackSink;

  // Byte lengths of the packed header and of one packed row.
  long long HeaderBytes() const;
  long long RowBytes(const Row& row) const;
  void Clear();
  int Reject(const char* reason);
  bool CellAt(int row, int column, const Cell** cell) const;
  // A NUL-terminated copy of `length` bytes in the packer's own blocks;
  // null when memory runs out.
  char* CopyIn(const char* data, int length);

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::vector<Cell> cells_;
  // The bytes the packer owns (copied names and values), in large blocks
  // rather than one allocation each; freed together.
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_next_;
  std::size_t block_left_;
  int current_row_;
  bool current_row_invalid_;
  const char* reject_reason_;
};

// The readers are inline: a reply of thousands of rows is read field by
// field.

inline bool CPacker::CellAt(int row, int column, const Cell** cell) const {
  *cell = nullptr;
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return false;
  const Row& span = rows_[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(column) < span.count) {
    *cell = &cells_[span.first + static_cast<std::size_t>(column)];
  }
  return true;
}

inline const char* CPacker::GetValue(int row, int column) const {
  const Cell* cell = nullptr;
  if (!CellAt(row, column, &cell)) return nullptr;
  return cell != nullptr ? cell->data : "";
}

inline int CPacker::GetValueLength(int row, int column) const {
  const Cell* cell = nullptr;
  if (!CellAt(row, column, &cell) || cell == nullptr) return 0;
  return cell->length;
}

inline bool CPacker::IsValidRow() const {
  return current_row_ >= 0 && current_row_ < RowCount() && !current_row_invalid_;
}

inline const char* CPacker::GetValue(int column) const {
  if (!IsValidRow()) return nullptr;
  return GetValue(current_row_, column);
}

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_PACKER_H_
