// GoogleTest's customization point, taken in place of its own (empty) one
// by the cross build's tests.
//
// Built for Windows, GoogleTest is thread-safe through Windows' own locks,
// except for one class, Notification, written with std::mutex and
// std::condition_variable, which the win32 thread model's runtime does not
// have.  This header supplies Notification on a Windows event instead
// (Notification_windows.cpp).  GoogleTest uses it only to start the threads
// of its own thread helpers.
#ifndef VEXA_GOOGLETEST_WIN32_CUSTOM_GTEST_PORT_H_
#define VEXA_GOOGLETEST_WIN32_CUSTOM_GTEST_PORT_H_

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

// Lets threads wait until the controlling thread tells them to go on.
class Notification {
 public:
  Notification();
  ~Notification();
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  // Releases every thread that waits, and every later one.
  void Notify();
  // Blocks until Notify was called.
  void WaitForNotification();

 private:
  void* event_;  // A manual-reset event.
};

}  // namespace internal
}  // namespace testing

#endif  // VEXA_GOOGLETEST_WIN32_CUSTOM_GTEST_PORT_H_
