/*
 * Returns the process id and the kernel's thread id, not the pthread_t.
 */
#include "platform/process_info.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

int CurrentProcessId() { return static_cast<int>(::getpid()); }

int CurrentThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

}  // namespace platform
