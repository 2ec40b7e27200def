// Faults that tests arm on purpose: the next N calls of one kind fail with
// a chosen code.  Process-wide and thread-safe.
#ifndef STANDINS_QRYDLL_FAULTINJECTOR_H_
#define STANDINS_QRYDLL_FAULTINJECTOR_H_

namespace qrydll {

enum class FaultKind { kFetch = 1, kExecute = 2, kRelink = 3, kConnect = 4 };
constexpr int kFaultKindCount = 4;

// Arms `count` failures with `code` for `kind` (count 0 disarms).  Returns
// false for an unknown kind, a negative count or a code that is not
// negative.
bool ArmFault(int kind, int count, int code);

// When a failure of `kind` is armed, uses one, stores its code and returns
// true.
bool TakeFault(FaultKind kind, int* code);

}  // namespace qrydll

#endif  // STANDINS_QRYDLL_FAULTINJECTOR_H_
