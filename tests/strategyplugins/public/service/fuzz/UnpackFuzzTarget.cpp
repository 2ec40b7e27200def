// Fuzz target of the unpacker: any bytes are either rejected or decoded
// within their bounds, and a decoded text packs again into a text that
// decodes to the same values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "service/Packer.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A block of exactly the input's size, so that any stray access is seen.
  std::unique_ptr<char[]> text(new char[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(text.get(), data, size);
  CPacker packer;
  const int rows = packer.Unpack(text.get(), size);
  Check(rows >= -1);
  if (rows <= 0) {
    Check(packer.RejectReason()[0] != '\0');
    return 0;
  }
  const char* begin = text.get();
  const char* end = begin + size;
  for (int r = 0; r < packer.RowCount(); ++r) {
    for (int c = 0; c < packer.ColumnCount(); ++c) {
      const char* value = packer.GetValue(r, c);
      const int length = packer.GetValueLength(r, c);
      Check(value != nullptr);
      if (length > 0) Check(value >= begin && value + length < end && value[length] == '\0');
    }
  }
  std::string again = packer.Pack();
  Check(!again.empty());
  CPacker reread;
  Check(reread.Unpack(&again[0], again.size()) == rows);
  Check(reread.ColumnCount() == packer.ColumnCount());
  for (int c = 0; c < packer.ColumnCount(); ++c) {
    Check(std::strcmp(reread.ColumnName(c), packer.ColumnName(c)) == 0);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < packer.ColumnCount(); ++c) {
      const int length = packer.GetValueLength(r, c);
      Check(reread.GetValueLength(r, c) == length);
      Check(std::memcmp(reread.GetValue(r, c), packer.GetValue(r, c), static_cast<std::size_t>(length)) == 0);
    }
  }
  return 0;
}
