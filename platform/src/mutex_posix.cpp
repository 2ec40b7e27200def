/*
 * Builds a recursive pthread mutex inside the object's own storage_, so its owner may lock it
 * again and must unlock it as often.
 */
#include "platform/mutex.h"

#include <pthread.h>

namespace platform {

// pthread_mutex_init fills the whole type in place, so a larger one must stop the build.
static_assert(sizeof(pthread_mutex_t) <= 64, "Mutex storage too small");

static pthread_mutex_t* Native(unsigned char* storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage);
}

Mutex::Mutex() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(Native(storage_), &attr);
  pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex() { pthread_mutex_destroy(Native(storage_)); }

void Mutex::Lock() { pthread_mutex_lock(Native(storage_)); }

void Mutex::Unlock() { pthread_mutex_unlock(Native(storage_)); }

}  // namespace platform
