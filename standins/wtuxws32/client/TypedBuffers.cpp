#include "client/TypedBuffers.h"

#include <cstring>
#include <map>
#include <new>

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
};

platform::Mutex* RegistryLock() {
  static platform::Mutex lock;
  return &lock;
}

std::map<const char*, BufferInfo>* Registry() {
  static std::map<const char*, BufferInfo> registry;
  return &registry;
}

// `zeroed`: the whole buffer is cleared; otherwise only its byte past
// `size`, for a caller that fills the rest at once.
char* NewBuffer(BufferType type, std::size_t size, bool zeroed) {
  char* buffer = new (std::nothrow) char[size + 1];
  if (buffer == nullptr) return nullptr;
  if (zeroed) {
    std::memset(buffer, 0, size + 1);
  } else {
    buffer[size] = '\0';
  }
  platform::MutexLock guard(RegistryLock());
  (*Registry())[buffer] = BufferInfo{type, size};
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
    if (Registry()->erase(buffer) == 0) return;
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
