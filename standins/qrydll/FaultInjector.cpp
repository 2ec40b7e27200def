/*
 * Keeps one countdown and one code for each fault kind behind a single mutex; arming overwrites a
 * kind's slot, and each successful take uses up one failure until the count is zero.
 */
#include "qrydll/FaultInjector.h"

#include "platform/mutex.h"

namespace qrydll {
namespace {

struct ArmedFault {
  int remaining = 0;
  int code = 0;
};

struct FaultState {
  platform::Mutex mutex;
  ArmedFault faults[kFaultKindCount];
};

FaultState& State() {
  static FaultState state;
  return state;
}

}  // namespace

bool ArmFault(int kind, int count, int code) {
  // The code is checked only for a positive count, so ArmFault(2, 0, 0) passes and disarms kind 2.
  if (kind < 1 || kind > kFaultKindCount || count < 0 || (count > 0 && code >= 0)) return false;
  FaultState& state = State();
  platform::MutexLock lock(&state.mutex);
  state.faults[kind - 1].remaining = count;
  state.faults[kind - 1].code = code;
  return true;
}

bool TakeFault(FaultKind kind, int* code) {
  FaultState& state = State();
  platform::MutexLock lock(&state.mutex);
  ArmedFault& fault = state.faults[static_cast<int>(kind) - 1];
  if (fault.remaining <= 0) return false;
  --fault.remaining;
  *code = fault.code;
  return true;
}

}  // namespace qrydll
