// The text of one log record while it is composed: a fixed 4000-byte buffer
// on the caller's stack and the pieces that may be streamed into it.
//
// A piece is written whole or not at all; nothing is ever cut.  Which piece
// fits is decided by the space still available (4000 minus the bytes
// written):
//   text of n bytes        when n < available
//   single character       when available > 1
//   integer, double,       when available >= 32
//   pointer
// Integers and pointers are converted by hand; doubles are written as
// printf's "%.12g" writes them.  Composing a record needs no heap memory.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGSTREAM_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGSTREAM_H_

#include <string>

class LogStream {
 public:
  // Size of the record buffer in bytes.
  static constexpr int kBufferSize = 4000;
  // Space that must be available before a number is written.
  static constexpr int kMaxNumericSize = 32;

  LogStream() : length_(0) {}
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

  // Text pieces: written when their length is less than available().  A
  // null C string is written as "(null)".
  LogStream& operator<<(const char* text);
  LogStream& operator<<(const std::string& text);
  // A single character: written when available() > 1.
  LogStream& operator<<(char c);
  // Decimal integers, '-' before negative values: written when
  // available() >= kMaxNumericSize.  Narrower types (bool, short, ...) are
  // promoted to int.
  LogStream& operator<<(int value);
  LogStream& operator<<(unsigned int value);
  LogStream& operator<<(long value);
  LogStream& operator<<(unsigned long value);
  LogStream& operator<<(long long value);
  LogStream& operator<<(unsigned long long value);
  // "%.12g": written when available() >= kMaxNumericSize.
  LogStream& operator<<(double value);
  // "0x" and lowercase hex digits without leading zeros ("0x0" for null):
  // written when available() >= kMaxNumericSize.
  LogStream& operator<<(const void* pointer);

  // Appends `length` bytes of `data` when length < available(); otherwise
  // writes nothing.  Returns true when the bytes were written.
  bool Append(const char* data, int length);

  // The bytes written so far (not NUL-terminated).
  const char* data() const { return buffer_; }
  int length() const { return length_; }
  // Space still free in the buffer.
  int available() const { return kBufferSize - length_; }

 private:
  template <typename T>
  void AppendInteger(T value);

  char buffer_[kBufferSize];
  int length_;
};

// Writes the decimal text of `value` to `out` (at least 21 bytes, not
// NUL-terminated).  Returns the number of bytes written.  Digits come least
// significant first from "9876543210123456789" at index 9 + remainder, so
// the most negative values convert correctly.
int FormatDecimal(long long value, char* out);
int FormatDecimal(unsigned long long value, char* out);
// Writes "0x" and the lowercase hex digits of `value` (at least 19 bytes).
// Returns the number of bytes written.
int FormatHexPointer(unsigned long long value, char* out);

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGSTREAM_H_
