/*
 * Returns the Win32 process and thread ids, converted from DWORD to int.
 */
#include "platform/process_info.h"

#include <windows.h>

namespace platform {

int CurrentProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

int CurrentThreadId() { return static_cast<int>(::GetCurrentThreadId()); }

}  // namespace platform
