// Result codes of the system's operations.  Callers test for non-zero; codes
// from the host or the query library are passed up unchanged.
#ifndef STRATEGYPLUGINS_PUBLIC_COMMON_RESULTCODES_H_
#define STRATEGYPLUGINS_PUBLIC_COMMON_RESULTCODES_H_

// Success.
constexpr int kResultOk = 0;
// Failure; already reported where it happened.
constexpr int kResultFailed = -1;
// Nothing to order or cancel (turned into kResultOk by the operations).
constexpr int kResultNothingToDo = 100;

#endif  // STRATEGYPLUGINS_PUBLIC_COMMON_RESULTCODES_H_
