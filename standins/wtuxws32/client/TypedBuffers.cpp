#include "client/TypedBuffers.h"

#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/mutex.h"
#include "service/Atmi.h"

namespace wtuxclient {
namespace {

const char kStringType[] = "STRING";
const char kCarrayType[] = "CARRAY";
const char kTpInitType[] = "TPINIT";
const long kDefaultStringSize = 512;
// Allocations beyond this are refused as a sign of a wrong size argument.
const long kMaxBufferSize = 256L * 1024L * 1024L;

struct BufferInfo {
  BufferType type;
  std::size_t size;
  std::size_t capacity;  // the bytes allocated, at least size + 1
};

// Large buffers that were freed are kept for the next ones: a client calls
// with the same large buffers call after call (a reply buffer, a reply
// larger than it), and fresh memory from the system costs a page fault
// per page when first touched.  Their sizes are rounded up, so that the
// next reply, a little longer, still fits.  Not under AddressSanitizer,
// whose checks need every buffer at its exact size.
#if defined(__SANITIZE_ADDRESS__)
#define WTUX_KEEP_BUFFERS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WTUX_KEEP_BUFFERS 0
#endif
#endif
#ifndef WTUX_KEEP_BUFFERS
#define WTUX_KEEP_BUFFERS 1
#endif
const std::size_t kKeptBuffers = WTUX_KEEP_BUFFERS ? 4 : 0;
const std::size_t kKeptFrom = 64 * 1024;
const std::size_t kKeptUnit = 64 * 1024;

struct KeptBuffer {
  char* memory;
  std::size_t capacity;
};

platform::Mutex* RegistryLock() {
  static platform::Mutex lock;
  return &lock;
}

std::map<const char*, BufferInfo>* Registry() {
  static std::map<const char*, BufferInfo> registry;
  return &registry;
}

// The large buffers kept (under RegistryLock).
std::vector<KeptBuffer>* Kept() {
  static std::vector<KeptBuffer> kept;
  return &kept;
}

// The smallest kept buffer of at least `bytes`, taken out of the list; null
// when there is none.  REQUIRES: RegistryLock held.
char* TakeKept(std::size_t bytes, std::size_t* capacity) {
  std::vector<KeptBuffer>& kept = *Kept();
  std::size_t best = kept.size();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const bool fits = kept[i].capacity >= bytes;
    if (fits && (best == kept.size() || kept[i].capacity < kept[best].capacity)) best = i;
  }
  if (best == kept.size()) return nullptr;
  char* memory = kept[best].memory;
  *capacity = kept[best].capacity;
  kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(best));
  return memory;
}

// `zeroed`: the whole buffer is cleared; otherwise only its byte past
// `size`, for a caller that fills the rest at once.
char* NewBuffer(BufferType type, std::size_t size, bool zeroed) {
  const std::size_t bytes = size + 1;
  const bool large = kKeptBuffers > 0 && bytes >= kKeptFrom;
  char* buffer = nullptr;
  std::size_t capacity = bytes;
  if (large) {
    platform::MutexLock guard(RegistryLock());
    buffer = TakeKept(bytes, &capacity);
  }
  if (buffer == nullptr) {
    if (large) capacity = (bytes + kKeptUnit - 1) / kKeptUnit * kKeptUnit;
    buffer = new (std::nothrow) char[capacity];
    if (buffer == nullptr) return nullptr;
  }
  if (zeroed) {
    std::memset(buffer, 0, bytes);
  } else {
    buffer[size] = '\0';
  }
  platform::MutexLock guard(RegistryLock());
  (*Registry())[buffer] = BufferInfo{type, size, capacity};
  return buffer;
}

}  // namespace

char* AllocateBuffer(const char* type, const char* subtype, long size, int* error) {
  *error = TPEINVAL;
  if (type == nullptr || (subtype != nullptr && subtype[0] != '\0')) return nullptr;
  if (size < 0 || size > kMaxBufferSize) return nullptr;
  BufferType kind;
  std::size_t bytes = static_cast<std::size_t>(size);
  if (std::strcmp(type, kStringType) == 0) {
    kind = BufferType::kString;
    if (bytes == 0) bytes = kDefaultStringSize;
  } else if (std::strcmp(type, kCarrayType) == 0) {
    kind = BufferType::kCarray;
    if (bytes == 0) return nullptr;
  } else if (std::strcmp(type, kTpInitType) == 0) {
    kind = BufferType::kTpInit;
    if (bytes < sizeof(TPINIT)) bytes = sizeof(TPINIT);
  } else {
    *error = TPENOENT;
    return nullptr;
  }
  char* buffer = NewBuffer(kind, bytes, true);
  if (buffer == nullptr) {
    *error = TPEOS;
    return nullptr;
  }
  *error = 0;
  return buffer;
}

void FreeBuffer(char* buffer) {
  if (buffer == nullptr) return;
  {
    platform::MutexLock guard(RegistryLock());
    const auto found = Registry()->find(buffer);
    if (found == Registry()->end()) return;
    const std::size_t capacity = found->second.capacity;
    Registry()->erase(found);
    if (capacity >= kKeptFrom && Kept()->size() < kKeptBuffers) {
      Kept()->push_back(KeptBuffer{buffer, capacity});
      return;
    }
  }
  delete[] buffer;
}

bool DescribeBuffer(const char* buffer, BufferType* type, std::size_t* size) {
  platform::MutexLock guard(RegistryLock());
  auto found = Registry()->find(buffer);
  if (found == Registry()->end()) return false;
  *type = found->second.type;
  *size = found->second.size;
  return true;
}

int StoreReply(const std::string& data, char** buffer, long* length) {
  return StoreReply(data.data(), data.size(), buffer, length);
}

int StoreReply(const char* data, std::size_t data_size, char** buffer, long* length) {
  BufferType type;
  std::size_t size = 0;
  if (buffer == nullptr || !DescribeBuffer(*buffer, &type, &size)) return TPEINVAL;
  const bool is_string = type == BufferType::kString;
  const std::size_t needed = data_size + (is_string ? 1 : 0);
  char* target = *buffer;
  if (needed > size) {
    // Every byte of the larger buffer is written just below.
    target = NewBuffer(type, needed, false);
    if (target == nullptr) return TPEOS;
    FreeBuffer(*buffer);
    *buffer = target;
  }
  if (data_size > 0) std::memcpy(target, data, data_size);
  if (is_string) target[data_size] = '\0';
  if (length != nullptr) *length = static_cast<long>(needed);
  return 0;
}

std::size_t LiveBufferCount() {
  platform::MutexLock guard(RegistryLock());
  return Registry()->size();
}

}  // namespace wtuxclient
