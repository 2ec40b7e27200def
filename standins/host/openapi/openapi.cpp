// The openapi stand-in: forwards the plug-in's calls to the attached host.
#include "openapi/OpenApiHost.h"

#include <cstring>
#include <new>

#include "platform/mutex.h"

namespace {

struct AttachedHost {
  bool attached = false;
  PvHostCallbacks callbacks{};
};

// The lock is held while a callback runs, so PvHostDetach cannot pull the
// host away from under a call in progress.
platform::Mutex* HostLock() {
  static platform::Mutex mutex;
  return &mutex;
}

AttachedHost* Host() {
  static AttachedHost host;
  return &host;
}

// A copy of `length` bytes plus a NUL, owned by the caller (PvFree), or
// null when memory is short.
char* CopyText(const char* data, std::size_t length) {
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  if (length > 0) std::memcpy(copy, data, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

extern "C" {

OPENAPI_API int VEXA_HOST_CALL PvHostAttach(const PvHostCallbacks* callbacks) {
  if (callbacks == nullptr || callbacks->schemaParameter == nullptr ||
      callbacks->writeEventLog == nullptr) {
    return kPvBadArgument;
  }
  platform::MutexLock lock(HostLock());
  if (Host()->attached) return kPvAlreadyAttached;
  Host()->callbacks = *callbacks;
  Host()->attached = true;
  return 0;
}

OPENAPI_API void VEXA_HOST_CALL PvHostDetach(void) {
  platform::MutexLock lock(HostLock());
  Host()->attached = false;
  Host()->callbacks = PvHostCallbacks{};
}

OPENAPI_API int VEXA_HOST_CALL PvGetSchemaParameter(int hostHandle, char** text) {
  if (text == nullptr) return kPvBadArgument;
  *text = nullptr;
  platform::MutexLock lock(HostLock());
  if (!Host()->attached) return kPvNoHost;
  const char* document = nullptr;
  std::size_t length = 0;
  int result = Host()->callbacks.schemaParameter(Host()->callbacks.context,
                                                 hostHandle, &document, &length);
  if (document != nullptr) *text = CopyText(document, length);
  return result;
}

OPENAPI_API void VEXA_HOST_CALL PvFree(char** text) {
  if (text == nullptr) return;
  delete[] *text;
  *text = nullptr;
}

OPENAPI_API int VEXA_HOST_CALL PvWriteEventLog(int hostHandle, char eventType,
                                               const char* title,
                                               const char* message) {
  platform::MutexLock lock(HostLock());
  if (!Host()->attached) return kPvNoHost;
  return Host()->callbacks.writeEventLog(Host()->callbacks.context, hostHandle,
                                         eventType, title != nullptr ? title : "",
                                         message != nullptr ? message : "");
}

}  // extern "C"
