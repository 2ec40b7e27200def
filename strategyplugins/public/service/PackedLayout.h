// The fixed parts of the compact packed text (see service/Packer.h),
// shared by the packer and the text writer.
#ifndef STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDLAYOUT_H_
#define STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDLAYOUT_H_

#include <cstddef>

namespace packed_layout {

constexpr int kRowCountDigits = 3;
constexpr int kHeaderLengthDigits = 3;
constexpr int kRowLengthDigits = 3;
constexpr int kValueLengthDigits = 2;
// Marker, version, row count, column count, header length.
constexpr std::size_t kFixedHeaderBytes = 1 + 1 + kRowCountDigits + 1 + kHeaderLengthDigits;
// Where the row count and the header length sit in the header.
constexpr std::size_t kRowCountOffset = 2;
constexpr std::size_t kColumnCountOffset = kRowCountOffset + kRowCountDigits;
constexpr std::size_t kHeaderLengthOffset = kColumnCountOffset + 1;
// The smallest row: its length and its field count.
constexpr std::size_t kMinRowBytes = kRowLengthDigits + 1;

}  // namespace packed_layout

#endif  // STRATEGYPLUGINS_PUBLIC_SERVICE_PACKEDLAYOUT_H_
