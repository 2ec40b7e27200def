// A lock (a critical section on Windows) and its scoped guard.
#ifndef PLATFORM_MUTEX_H_
#define PLATFORM_MUTEX_H_

namespace platform {

// A recursive lock: the thread that holds it may take it again, as a
// Windows critical section allows.
class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock();
  void Unlock();

 private:
  // Large enough for a CRITICAL_SECTION or a pthread_mutex_t on every
  // target; the implementation checks the size at compile time.
  alignas(8) unsigned char storage_[64];
};

// Holds `mutex` for the lifetime of the guard.
class MutexLock {
 public:
  explicit MutexLock(Mutex* mutex) : mutex_(mutex) { mutex_->Lock(); }
  ~MutexLock() { mutex_->Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex* const mutex_;
};

}  // namespace platform

#endif  // PLATFORM_MUTEX_H_
