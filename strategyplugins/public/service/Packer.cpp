#include "service/Packer.h"

#include <cstring>
#include <new>

#include "common/ResultCodes.h"
#include "service/PackedLayout.h"
#include "service/PackedNumber.h"
#include "service/PackedTextScan.h"

using namespace packed_layout;

namespace {

// Slot growth of the two lists.
const std::size_t kColumnSlots = 30;
const std::size_t kRowSlots = 100;

const char kEmptyText[] = "";

// Size of the blocks that hold copied bytes; a longer value gets a block
// of its own.
const std::size_t kBlockBytes = 64 * 1024;

}  // namespace

// Must agree byte for byte with what Pack writes for a row: values of 3 and 0 bytes give 3 + 1 +
// (2 + 3 + 1) + (2 + 0 + 1) = 13. The longest row SetValue can build, 254 values of 64516 bytes,
// takes 16387830 bytes, still below 16581374, the largest number of three base-255 digits.
long long CPacker::RowBytes(const Row& row) const {
  long long bytes = kRowLengthDigits + 1;
  const Cell* cell = cells_.data() + row.first;
  for (std::size_t i = 0; i < row.count; ++i) bytes += kValueLengthDigits + cell[i].length + 1;
  return bytes;
}

long long CPacker::HeaderBytes() const {
  long long bytes = static_cast<long long>(kFixedHeaderBytes);
  for (const Column& column : columns_) bytes += 1 + column.length + 1;
  return bytes;
}

CPacker::CPacker()
    : block_next_(nullptr),
      block_left_(0),
      current_row_(-1),
      current_row_invalid_(false),
      reject_reason_(kEmptyText) {
  columns_.reserve(kColumnSlots);
  rows_.reserve(kRowSlots);
}

CPacker::~CPacker() = default;

// Hands out space from the current block by moving `block_next_` on. Blocks are never moved or
// resized, so the pointers kept in columns and cells stay good while the lists around them grow.
char* CPacker::CopyIn(const char* data, int length) {
  const std::size_t needed = static_cast<std::size_t>(length) + 1;
  if (needed > block_left_) {
    // A copy that does not fit and needs more than 16384 bytes gets an exact block. With 1000
    // bytes left, a 20000-byte value leaves those 1000 usable, while a 2000-byte value starts a
    // new shared block and gives them up.
    const std::size_t size = needed > kBlockBytes / 4 ? needed : kBlockBytes;
    char* block = new (std::nothrow) char[size];
    if (block == nullptr) return nullptr;
    blocks_.emplace_back(block);
    if (size == needed) {
      // A block of its own: the current block keeps its free space.
      if (length > 0) std::memcpy(block, data, static_cast<std::size_t>(length));
      block[length] = '\0';
      return block;
    }
    block_next_ = block;
    block_left_ = size;
  }
  char* copy = block_next_;
  if (length > 0) std::memcpy(copy, data, static_cast<std::size_t>(length));
  copy[length] = '\0';
  block_next_ += needed;
  block_left_ -= needed;
  return copy;
}

// Frees the blocks, so pointers to copied names and values end here. The block position must be
// reset with them, or the next CopyIn would write into freed memory.
void CPacker::Clear() {
  columns_.clear();
  rows_.clear();
  cells_.clear();
  blocks_.clear();
  block_next_ = nullptr;
  block_left_ = 0;
  current_row_ = -1;
  current_row_invalid_ = false;
  reject_reason_ = kEmptyText;
}

int CPacker::AddColumn(const char* name) {
  if (name == nullptr) return kResultFailed;
  const std::size_t length = std::strlen(name);
  if (length > static_cast<std::size_t>(kMaxNameLength)) return kResultFailed;
  // Limits are checked before the copy, so a refused column takes no block space. Equal names are
  // accepted; FindColumn then gives the first.
  if (columns_.size() >= static_cast<std::size_t>(kMaxColumns)) return kResultFailed;
  char* copy = CopyIn(name, static_cast<int>(length));
  if (copy == nullptr) return kResultFailed;
  if (columns_.size() == columns_.capacity()) columns_.reserve(columns_.capacity() + kColumnSlots);
  columns_.push_back(Column{copy, static_cast<int>(length), true});
  return static_cast<int>(columns_.size()) - 1;
}

int CPacker::AddRow() {
  if (rows_.size() >= static_cast<std::size_t>(kMaxRows)) {
    // Without this the cursor would stay on the last row, and the values meant for the refused row
    // would overwrite it.
    current_row_invalid_ = true;
    return kResultFailed;
  }
  if (rows_.size() == rows_.capacity()) {
    // Grows by half, but by at least 100 rows: 100, 200, 300, then 450.
    const std::size_t growth = rows_.capacity() / 2 > kRowSlots ? rows_.capacity() / 2 : kRowSlots;
    rows_.reserve(rows_.capacity() + growth);
  }
  // Room for a full row ahead, so that filling it never moves the cells.
  if (cells_.capacity() - cells_.size() < columns_.size()) {
    const std::size_t more = columns_.size() * kRowSlots;
    // With 5 columns the first reserve is 500 cells; later ones add at least 500 or double the
    // list.
    cells_.reserve(cells_.capacity() + (cells_.capacity() > more ? cells_.capacity() : more));
  }
  rows_.push_back(Row{cells_.size(), 0});
  current_row_ = static_cast<int>(rows_.size()) - 1;
  current_row_invalid_ = false;
  return current_row_;
}

// `column` is checked against kMaxFields, not the column count, so a row may hold more fields than
// there are columns: Pack writes them, but GetValue gives null for them.
int CPacker::SetValue(int column, const char* data, int length) {
  if (!IsValidRow() || column < 0 || column >= kMaxFields) return kResultFailed;
  if (data == nullptr || length < 0) length = 0;
  if (length > kMaxValueLength) length = kMaxValueLength;
  char* copy = CopyIn(data, length);
  if (copy == nullptr) return kResultFailed;
  Row& row = rows_[static_cast<std::size_t>(current_row_)];
  const std::size_t wanted = static_cast<std::size_t>(column) + 1;
  if (row.count < wanted) {
    const Cell empty{kEmptyText, 0, false};
    // A row can only grow at the end of the list. If rows of 2 and 3 cells fill slots 0 to 4,
    // setting field 2 of the first row moves its cells to slots 5 and 6 and adds slot 7; slots 0
    // and 1 are no longer used.
    if (row.first + row.count != cells_.size()) {
      // Not the last row written: its cells move behind all others.
      const std::size_t first = cells_.size();
      cells_.reserve(first + wanted);
      for (std::size_t i = 0; i < row.count; ++i) cells_.push_back(cells_[row.first + i]);
      row.first = first;
    }
    // Fills the gap as well: a row with one field that gets field 3 has fields 1 and 2 empty.
    cells_.resize(row.first + wanted, empty);
    row.count = wanted;
  }
  // A value set twice keeps its old copy in the blocks until the packer goes.
  cells_[row.first + static_cast<std::size_t>(column)] = Cell{copy, length, true};
  return kResultOk;
}

int CPacker::SetValue(int column, const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  // Clipped while still a size_t, since a very long text would not fit an int.
  const int clipped = length > static_cast<std::size_t>(kMaxValueLength)
                          ? kMaxValueLength
                          : static_cast<int>(length);
  return SetValue(column, text, clipped);
}

// The largest header (kMaxColumns names of kMaxNameLength bytes) and the
// largest row (kMaxFields values of kMaxValueLength bytes) stay below the
// largest 3-digit length, so neither length can overflow and no length
// needs checking when the text is packed.
static_assert(kFixedHeaderBytes + CPacker::kMaxColumns * (1 + CPacker::kMaxNameLength + 1) <=
                  kPackedMax3Digits,
              "the largest header must fit its 3-digit length");
static_assert(kRowLengthDigits + 1 +
                      static_cast<long long>(CPacker::kMaxFields) *
                          (kValueLengthDigits + CPacker::kMaxValueLength + 1) <=
                  kPackedMax3Digits,
              "the largest row must fit its 3-digit length");

long long CPacker::PackedLength() const {
  long long total = HeaderBytes();
  for (const Row& row : rows_) total += RowBytes(row);
  return total + 1;
}

long long CPacker::Pack(char* out, std::size_t capacity) const {
  const long long total = PackedLength();
  if (out == nullptr || static_cast<unsigned long long>(total) > capacity) {
    return kResultFailed;
  }
  const long long header = HeaderBytes();
  char* p = out;
  *p++ = kMarker;
  *p++ = kVersion;
  WritePackedNumber(static_cast<std::uint32_t>(rows_.size()), kRowCountDigits, p);
  p += kRowCountDigits;
  *p++ = PackedCountByte(static_cast<std::uint32_t>(columns_.size()));
  WritePackedNumber(static_cast<std::uint32_t>(header), kHeaderLengthDigits, p);
  p += kHeaderLengthDigits;
  for (const Column& column : columns_) {
    *p++ = PackedCountByte(static_cast<std::uint32_t>(column.length));
    std::memcpy(p, column.name, static_cast<std::size_t>(column.length));
    p += column.length;
    *p++ = kSeparator;
  }
  for (const Row& row : rows_) {
    WritePackedNumber(static_cast<std::uint32_t>(RowBytes(row)), kRowLengthDigits, p);
    p += kRowLengthDigits;
    *p++ = PackedCountByte(static_cast<std::uint32_t>(row.count));
    const Cell* const cells = cells_.data() + row.first;
    for (std::size_t i = 0; i < row.count; ++i) {
      WritePackedNumber(static_cast<std::uint32_t>(cells[i].length), kValueLengthDigits, p);
      p += kValueLengthDigits;
    }
    for (std::size_t i = 0; i < row.count; ++i) {
      const Cell& cell = cells[i];
      if (cell.length > 0) std::memcpy(p, cell.data, static_cast<std::size_t>(cell.length));
      p += cell.length;
      *p++ = kSeparator;
    }
  }
  *p++ = kEnd;
  return p - out;
}

std::string CPacker::Pack() const {
  const long long total = PackedLength();
  std::string text(static_cast<std::size_t>(total), '\0');
  if (Pack(&text[0], text.size()) != total) return std::string();
  return text;
}

int CPacker::Reject(const char* reason) {
  // Clear also resets the reason, so it has to run first. It drops whatever was decoded before the
  // scan failed. The reason is kept as a pointer, so its text must outlive the packer's use of it.
  Clear();
  reject_reason_ = reason;
  return kResultFailed;
}

// Keeps what the scan finds: the columns, and a row with its cells per row.
class CPacker::UnpackSink {
 public:
  explicit UnpackSink(CPacker* packer)
      : columns_(packer->columns_), rows_(packer->rows_), cells_(packer->cells_) {}
  void Column(char* name, std::uint32_t length) {
    columns_.push_back(CPacker::Column{name, static_cast<int>(length), false});
  }
  void Rows(std::uint32_t rows, std::size_t most_values) {
    rows_.reserve(rows);
    const unsigned long long likely = static_cast<unsigned long long>(rows) * columns_.size();
    // The lower bound wins: 1000 rows of 20 columns with `most_values` at 5000 reserve 5000 cells,
    // not 20000. This is only a reserve; the list can still grow.
    cells_.reserve(likely < most_values ? static_cast<std::size_t>(likely) : most_values);
  }
  // The row claims its `fields` cells before they exist, so exactly that many Value calls must
  // follow, in field order, before the next Row.
  void Row(std::uint32_t fields) { rows_.push_back(CPacker::Row{cells_.size(), fields}); }
  void Value(std::uint32_t, char* value, std::uint32_t length) {
    cells_.push_back(CPacker::Cell{value, static_cast<int>(length), false});
  }

 private:
  std::vector<CPacker::Column>& columns_;
  std::vector<CPacker::Row>& rows_;
  std::vector<CPacker::Cell>& cells_;
};

int CPacker::Unpack(char* text, std::size_t length) {
  // The sink appends to the lists, so they must be empty before the scan.
  Clear();
  UnpackSink sink(this);
  const char* reason = packed_scan::ScanPackedText(text, length, &sink);
  if (reason != nullptr) return Reject(reason);
  if (rows_.empty()) {
    // The columns stay readable here, unlike after a rejection.
    reject_reason_ = packed_scan::kRejectNoRows;
    return 0;
  }
  return static_cast<int>(rows_.size());
}

const char* CPacker::ColumnName(int column) const {
  if (column < 0 || column >= ColumnCount()) return nullptr;
  return columns_[static_cast<std::size_t>(column)].name;
}

// Searches from the start each time; for many rows, look the index up once and keep it.
int CPacker::FindColumn(const char* name) const {
  if (name == nullptr) return kResultFailed;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (std::strcmp(columns_[i].name, name) == 0) return static_cast<int>(i);
  }
  return kResultFailed;
}

void CPacker::First() {
  current_row_ = rows_.empty() ? -1 : 0;
  current_row_invalid_ = rows_.empty();
}

void CPacker::Next() {
  if (!IsValidRow()) return;
  if (current_row_ + 1 < RowCount()) {
    ++current_row_;
  } else {
    // The end is marked by the flag, not the index, so further calls do nothing until First or
    // AddRow clears it.
    current_row_invalid_ = true;
  }
}
