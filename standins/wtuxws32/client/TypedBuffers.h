// Typed buffers of the client (tpalloc / tpfree): "STRING", "CARRAY" and
// "TPINIT".  Every live buffer is registered, so a pointer that did not come
// from tpalloc is refused instead of being trusted.  Thread-safe.
#ifndef STANDINS_WTUXWS32_CLIENT_TYPEDBUFFERS_H_
#define STANDINS_WTUXWS32_CLIENT_TYPEDBUFFERS_H_

#include <cstddef>
#include <string>

namespace wtuxclient {

enum class BufferType { kString, kCarray, kTpInit };

// Allocates a zero-filled buffer of `type` ("STRING", "CARRAY", "TPINIT";
// `subtype` must be null or empty) holding at least `size` bytes: STRING
// defaults to 512 when size is 0, CARRAY needs size > 0, TPINIT is at least
// a TPINIT record.  Returns null with `*error` set to a TP error number.
char* AllocateBuffer(const char* type, const char* subtype, long size, int* error);

// Frees a buffer from AllocateBuffer; anything else (and null) is ignored.
void FreeBuffer(char* buffer);

// True when `buffer` is live; then `*type` and `*size` describe it.
bool DescribeBuffer(const char* buffer, BufferType* type, std::size_t* size);

// Puts `data` into the buffer `*buffer` (with a terminating NUL for STRING),
// replacing it with a larger buffer of the same type when it is too small.
// `*length` receives the length of the data (STRING: including the NUL).
// Returns 0, or a TP error number when `*buffer` is not live or memory runs
// out (the old buffer then stays).
int StoreReply(const std::string& data, char** buffer, long* length);
// The same with the `size` bytes at `data`.
int StoreReply(const char* data, std::size_t size, char** buffer, long* length);

// The number of live buffers (tests).
std::size_t LiveBufferCount();

}  // namespace wtuxclient

#endif  // STANDINS_WTUXWS32_CLIENT_TYPEDBUFFERS_H_
