// The id of the calling thread as log records and the log file's lock
// owner carry it.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGTHREADID_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGTHREADID_H_

// Returns platform::CurrentThreadId() of the calling thread.  The system is
// asked once per thread; later calls read the remembered value, so a record
// costs no system call for it.
int LogThreadId();

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGTHREADID_H_
