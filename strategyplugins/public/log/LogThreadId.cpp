#include "log/LogThreadId.h"

#include "platform/process_info.h"

namespace {
// 0 until the thread's first record: no thread of the system has id 0.
thread_local int t_threadId = 0;
}  // namespace

int LogThreadId() {
  if (t_threadId == 0) t_threadId = platform::CurrentThreadId();
  return t_threadId;
}
