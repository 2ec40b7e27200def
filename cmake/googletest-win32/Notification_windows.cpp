// GoogleTest's Notification on a manual-reset Windows event (see
// gtest/internal/custom/gtest-port.h beside this file).
#include "gtest/internal/custom/gtest-port.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace testing {
namespace internal {

Notification::Notification() : event_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  if (event_ == nullptr) {
    std::fprintf(stderr, "Notification: CreateEvent failed, error %lu\n", ::GetLastError());
    std::abort();
  }
}

Notification::~Notification() { ::CloseHandle(static_cast<HANDLE>(event_)); }

void Notification::Notify() { ::SetEvent(static_cast<HANDLE>(event_)); }

void Notification::WaitForNotification() {
  ::WaitForSingleObject(static_cast<HANDLE>(event_), INFINITE);
}

}  // namespace internal
}  // namespace testing
