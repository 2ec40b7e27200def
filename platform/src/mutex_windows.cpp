#include "platform/mutex.h"

#include <new>

#include <windows.h>

namespace platform {

static_assert(sizeof(CRITICAL_SECTION) <= 64, "Mutex storage too small");
static_assert(alignof(CRITICAL_SECTION) <= 8, "Mutex storage misaligned");

static CRITICAL_SECTION* Native(unsigned char* storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

// A critical section is recursive by nature: its owner may enter it again.
Mutex::Mutex() {
  CRITICAL_SECTION* section = new (storage_) CRITICAL_SECTION;
  ::InitializeCriticalSection(section);
}

Mutex::~Mutex() { ::DeleteCriticalSection(Native(storage_)); }

void Mutex::Lock() { ::EnterCriticalSection(Native(storage_)); }

void Mutex::Unlock() { ::LeaveCriticalSection(Native(storage_)); }

}  // namespace platform
