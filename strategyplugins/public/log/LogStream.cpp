/*
 * Formats values as text straight into the stream's buffer, without allocating memory. Each
 * insertion first compares the space it may need with available(); one that does not fit is
 * dropped whole, and the stream stays usable for shorter ones after it. Integers of every width go
 * through ConvertDecimal, pointers through FormatHexPointer and doubles through std::to_chars. The
 * helpers write no terminating NUL and return the length, by which the caller advances length_.
 */
#include "log/LogStream.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

const char kDigits[] = "9876543210123456789";
const char* const kZeroDigit = kDigits + 9;
const char kHexDigits[] = "0123456789abcdef";
const char kNullText[] = "(null)";
// Significant digits of a double ("%.12g").
const int kDoublePrecision = 12;

// The hand conversion shared by every integer width.  Remainders of negative
// values are negative, hence the lookup around the middle of kDigits.
template <typename T>
int ConvertDecimal(T value, char* out) {
  // Digits come out lowest first and are reversed at the end: -305 gives remainders -5, 0, -3, so
  // "503", then "503-", then "-305". The value is never negated, so the smallest integer, whose
  // positive counterpart does not fit the type, converts correctly. For -7, kZeroDigit[-7] is
  // kDigits[2], '7'. The loop tests last so that 0 still yields one digit.
  T rest = value;
  char* p = out;
  do {
    int remainder = static_cast<int>(rest % 10);
    rest /= 10;
    *p++ = kZeroDigit[remainder];
  } while (rest != 0);
  if constexpr (std::is_signed<T>::value) {
    if (value < 0) *p++ = '-';
  }
  std::reverse(out, p);
  return static_cast<int>(p - out);
}

}  // namespace

int FormatDecimal(long long value, char* out) {
  return ConvertDecimal(value, out);
}

int FormatDecimal(unsigned long long value, char* out) {
  return ConvertDecimal(value, out);
}

int FormatHexPointer(unsigned long long value, char* out) {
  // Sixteen hex digits hold a 64-bit value. They are collected lowest first and copied backwards:
  // 26 gives 'a', '1' and becomes "0x1a"; 0 becomes "0x0".
  char digits[16];
  int count = 0;
  do {
    digits[count++] = kHexDigits[value % 16];
    value /= 16;
  } while (value != 0);
  char* p = out;
  *p++ = '0';
  *p++ = 'x';
  while (count > 0) *p++ = digits[--count];
  return static_cast<int>(p - out);
}

bool LogStream::Append(const char* data, int length) {
  // The strict bound leaves at least one byte unused: with 10 available, 9 characters fit and 10
  // are refused.
  if (length < 0 || length >= available()) return false;
  std::memcpy(buffer_ + length_, data, static_cast<size_t>(length));
  length_ += length;
  return true;
}

LogStream& LogStream::operator<<(const char* text) {
  if (text == nullptr) text = kNullText;
  size_t length = std::strlen(text);
  // Compared as size_t before the cast, so a huge length cannot wrap to a small int and pass.
  if (length < static_cast<size_t>(available())) {
    Append(text, static_cast<int>(length));
  }
  return *this;
}

LogStream& LogStream::operator<<(const std::string& text) {
  if (text.size() < static_cast<size_t>(available())) {
    Append(text.data(), static_cast<int>(text.size()));
  }
  return *this;
}

LogStream& LogStream::operator<<(char c) {
  if (available() > 1) buffer_[length_++] = c;
  return *this;
}

template <typename T>
void LogStream::AppendInteger(T value) {
  // Asks for the numeric maximum rather than the digits needed, so near the end of the buffer even
  // a short number may be dropped.
  if (available() >= kMaxNumericSize) {
    length_ += ConvertDecimal(value, buffer_ + length_);
  }
}

LogStream& LogStream::operator<<(int value) {
  AppendInteger(value);
  return *this;
}

LogStream& LogStream::operator<<(unsigned int value) {
  AppendInteger(value);
  return *this;
}

LogStream& LogStream::operator<<(long value) {
  AppendInteger(value);
  return *this;
}

LogStream& LogStream::operator<<(unsigned long value) {
  AppendInteger(value);
  return *this;
}

LogStream& LogStream::operator<<(long long value) {
  AppendInteger(value);
  return *this;
}

LogStream& LogStream::operator<<(unsigned long long value) {
  AppendInteger(value);
  return *this;
}

LogStream& LogStream::operator<<(double value) {
  if (available() >= kMaxNumericSize) {
    // std::to_chars with a precision writes exactly what printf("%.12g")
    // writes in the "C" locale, without printf's cost and whatever locale
    // the host process set.  "%.12g" needs at most 20 bytes.
    char* first = buffer_ + length_;
    std::to_chars_result result =
        std::to_chars(first, first + kMaxNumericSize, value,
                      std::chars_format::general, kDoublePrecision);
    // On failure length_ stays put, so whatever was written there is not part of the text. With 12
    // digits, 0.1 + 0.2 prints as "0.3".
    if (result.ec == std::errc()) {
      length_ += static_cast<int>(result.ptr - first);
    }
  }
  return *this;
}

LogStream& LogStream::operator<<(const void* pointer) {
  if (available() >= kMaxNumericSize) {
    length_ += FormatHexPointer(
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)),
        buffer_ + length_);
  }
  return *this;
}
