// Identity of the running process and thread.
#ifndef PLATFORM_PROCESS_INFO_H_
#define PLATFORM_PROCESS_INFO_H_

namespace platform {

// The operating system's process id.
int CurrentProcessId();

// The operating system's id of the calling thread: GetCurrentThreadId on
// Windows, the kernel's thread id (gettid) on Linux.
int CurrentThreadId();

}  // namespace platform

#endif  // PLATFORM_PROCESS_INFO_H_
