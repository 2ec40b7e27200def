/*
 * Passes on the Win32 answers, changed only by casts to the header's portable types.
 */
#include "SystemProbe.h"

#include <windows.h>

namespace platform_test {

int SystemProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

int SystemThreadId() { return static_cast<int>(::GetCurrentThreadId()); }

uint32_t SystemTickCount() { return static_cast<uint32_t>(::GetTickCount()); }

}  // namespace platform_test
