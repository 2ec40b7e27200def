#include "service/Packer.h"

#include <cstring>
#include <new>

#include "common/ResultCodes.h"
#include "service/PackedLayout.h"
#include "service/PackedNumber.h"

using namespace packed_layout;

namespace {

// Slot growth of the two lists.
const std::size_t kColumnSlots = 30;
const std::size_t kRowSlots = 100;

const char kEmptyText[] = "";

// Reasons for a rejected text.
const char kRejectEmpty[] = "the text is empty";
const char kRejectNoMarker[] = "the first byte is not the marker 0x40";
const char kRejectNoVersion[] = "the version byte is 0x00";
const char kRejectTruncatedHeader[] = "the text ends inside its header";
const char kRejectBadNumber[] = "a number holds the byte 0x00";
const char kRejectNoColumns[] = "the column count is 0";
const char kRejectBadColumnSeparator[] = "a column name is not followed by 0x01";
const char kRejectHeaderLength[] = "the header length disagrees with the column list";
const char kRejectTooManyRows[] = "the row count is larger than the text can hold";
const char kRejectTruncatedRow[] = "the text ends inside a row";
const char kRejectBadValueSeparator[] = "a value is not followed by 0x01 or 0x00";
const char kRejectNoRows[] = "the text has no rows";

bool IsValueSeparator(char byte) {
  return byte == CPacker::kSeparator || byte == CPacker::kEnd;
}

// A 2-digit number of the text; false when a byte is 0x00.
inline bool ReadTwoDigits(const char* in, std::uint32_t* value) {
  const unsigned char low = static_cast<unsigned char>(in[0]);
  const unsigned char high = static_cast<unsigned char>(in[1]);
  if (low == 0 || high == 0) return false;
  *value = (high ^ 0xFFu) * kPackedDigitBase + (low ^ 0xFFu);
  return true;
}

// Size of the blocks that hold copied bytes; a longer value gets a block
// of its own.
const std::size_t kBlockBytes = 64 * 1024;

}  // namespace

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

char* CPacker::CopyIn(const char* data, int length) {
  const std::size_t needed = static_cast<std::size_t>(length) + 1;
  if (needed > block_left_) {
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
  if (columns_.size() >= static_cast<std::size_t>(kMaxColumns)) return kResultFailed;
  char* copy = CopyIn(name, static_cast<int>(length));
  if (copy == nullptr) return kResultFailed;
  if (columns_.size() == columns_.capacity()) columns_.reserve(columns_.capacity() + kColumnSlots);
  columns_.push_back(Column{copy, static_cast<int>(length), true});
  return static_cast<int>(columns_.size()) - 1;
}

int CPacker::AddRow() {
  if (rows_.size() >= static_cast<std::size_t>(kMaxRows)) {
    current_row_invalid_ = true;
    return kResultFailed;
  }
  if (rows_.size() == rows_.capacity()) {
    const std::size_t growth = rows_.capacity() / 2 > kRowSlots ? rows_.capacity() / 2 : kRowSlots;
    rows_.reserve(rows_.capacity() + growth);
  }
  // Room for a full row ahead, so that filling it never moves the cells.
  if (cells_.capacity() - cells_.size() < columns_.size()) {
    const std::size_t more = columns_.size() * kRowSlots;
    cells_.reserve(cells_.capacity() + (cells_.capacity() > more ? cells_.capacity() : more));
  }
  rows_.push_back(Row{cells_.size(), 0});
  current_row_ = static_cast<int>(rows_.size()) - 1;
  current_row_invalid_ = false;
  return current_row_;
}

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
    if (row.first + row.count != cells_.size()) {
      // Not the last row written: its cells move behind all others.
      const std::size_t first = cells_.size();
      cells_.reserve(first + wanted);
      for (std::size_t i = 0; i < row.count; ++i) cells_.push_back(cells_[row.first + i]);
      row.first = first;
    }
    cells_.resize(row.first + wanted, empty);
    row.count = wanted;
  }
  // A value set twice keeps its old copy in the blocks until the packer goes.
  cells_[row.first + static_cast<std::size_t>(column)] = Cell{copy, length, true};
  return kResultOk;
}

int CPacker::SetValue(int column, const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  const int clipped = length > static_cast<std::size_t>(kMaxValueLength)
                          ? kMaxValueLength
                          : static_cast<int>(length);
  return SetValue(column, text, clipped);
}

long long CPacker::PackedLength() const {
  const long long header = HeaderBytes();
  if (header > kPackedMax3Digits) return kResultFailed;
  long long total = header;
  for (const Row& row : rows_) {
    const long long bytes = RowBytes(row);
    if (bytes > kPackedMax3Digits) return kResultFailed;
    total += bytes;
  }
  return total + 1;
}

long long CPacker::Pack(char* out, std::size_t capacity) const {
  const long long total = PackedLength();
  if (total < 0 || out == nullptr || static_cast<unsigned long long>(total) > capacity) {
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
  if (total < 0) return std::string();
  std::string text(static_cast<std::size_t>(total), '\0');
  if (Pack(&text[0], text.size()) != total) return std::string();
  return text;
}

int CPacker::Reject(const char* reason) {
  Clear();
  reject_reason_ = reason;
  return kResultFailed;
}

int CPacker::Unpack(char* text, std::size_t length) {
  Clear();
  // Every read below is preceded by a check against what is left, so no
  // byte at or after text + length is touched whatever the input.
  if (text == nullptr || length == 0) return Reject(kRejectEmpty);
  if (text[0] != kMarker) return Reject(kRejectNoMarker);
  if (length < 2) return Reject(kRejectTruncatedHeader);
  if (text[1] == kEnd) return Reject(kRejectNoVersion);
  if (length < kFixedHeaderBytes) return Reject(kRejectTruncatedHeader);

  std::size_t pos = 2;
  std::uint32_t row_count = 0;
  std::uint32_t column_count = 0;
  std::uint32_t header_length = 0;
  if (!ReadPackedNumber(text + pos, kRowCountDigits, &row_count)) return Reject(kRejectBadNumber);
  pos += kRowCountDigits;
  if (!ReadPackedCount(text[pos], &column_count)) return Reject(kRejectBadNumber);
  if (column_count == 0) return Reject(kRejectNoColumns);
  pos += 1;
  if (!ReadPackedNumber(text + pos, kHeaderLengthDigits, &header_length)) {
    return Reject(kRejectBadNumber);
  }
  pos += kHeaderLengthDigits;

  for (std::uint32_t i = 0; i < column_count; ++i) {
    std::uint32_t name_length = 0;
    if (pos >= length) return Reject(kRejectTruncatedHeader);
    if (!ReadPackedCount(text[pos], &name_length)) return Reject(kRejectBadNumber);
    pos += 1;
    if (length - pos < static_cast<std::size_t>(name_length) + 1) {
      return Reject(kRejectTruncatedHeader);
    }
    char* name = text + pos;
    pos += name_length;
    if (text[pos] != kSeparator) return Reject(kRejectBadColumnSeparator);
    text[pos] = '\0';
    pos += 1;
    columns_.push_back(Column{name, static_cast<int>(name_length), false});
  }
  if (pos != header_length) return Reject(kRejectHeaderLength);

  // Each row needs at least its length and its field count, so a count that
  // the rest of the text cannot hold is refused before anything is reserved.
  if (static_cast<unsigned long long>(row_count) * kMinRowBytes > length - pos) {
    return Reject(kRejectTooManyRows);
  }
  rows_.reserve(row_count);
  // Every value takes at least its 2-digit length and its separator.
  const std::size_t most_cells = (length - pos) / (kValueLengthDigits + 1);
  const unsigned long long likely_cells =
      static_cast<unsigned long long>(row_count) * column_count;
  cells_.reserve(likely_cells < most_cells ? static_cast<std::size_t>(likely_cells) : most_cells);

  for (std::uint32_t r = 0; r < row_count; ++r) {
    // The row length is not examined: every field is checked on its own.
    if (length - pos < kMinRowBytes) return Reject(kRejectTruncatedRow);
    pos += kRowLengthDigits;
    std::uint32_t field_count = 0;
    if (!ReadPackedCount(text[pos], &field_count)) return Reject(kRejectBadNumber);
    pos += 1;
    if (length - pos < static_cast<std::size_t>(field_count) * kValueLengthDigits) {
      return Reject(kRejectTruncatedRow);
    }
    rows_.push_back(Row{cells_.size(), field_count});
    const char* lengths = text + pos;
    pos += static_cast<std::size_t>(field_count) * kValueLengthDigits;
    for (std::uint32_t f = 0; f < field_count; ++f) {
      std::uint32_t value_length = 0;
      if (!ReadTwoDigits(lengths + f * kValueLengthDigits, &value_length)) {
        return Reject(kRejectBadNumber);
      }
      if (length - pos < static_cast<std::size_t>(value_length) + 1) {
        return Reject(kRejectTruncatedRow);
      }
      char* value = text + pos;
      pos += value_length;
      if (!IsValueSeparator(text[pos])) return Reject(kRejectBadValueSeparator);
      text[pos] = '\0';
      pos += 1;
      cells_.push_back(Cell{value, static_cast<int>(value_length), false});
    }
  }
  if (rows_.empty()) {
    reject_reason_ = kRejectNoRows;
    return 0;
  }
  return static_cast<int>(rows_.size());
}

const char* CPacker::ColumnName(int column) const {
  if (column < 0 || column >= ColumnCount()) return nullptr;
  return columns_[static_cast<std::size_t>(column)].name;
}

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
    current_row_invalid_ = true;
  }
}
