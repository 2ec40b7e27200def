/*
 * Copies the real function table and replaces five of its entries with substitutes that count
 * their use and either fail as armed or forward to the library. The substitutes are plain
 * functions, so they share one process-wide State that the static setters arm. Wrap has to run
 * first: it clears that state and sets the real table the substitutes forward to.
 */
#include "FaultyTuxedo.h"

#include "platform/clock.h"

namespace {

struct State {
  const TuxedoFunctions* real = nullptr;
  TuxedoFunctions wrapped;
  int alloc_countdown = 0;
  int alloc_error = 0;
  int call_countdown = 0;
  int call_failures = 0;
  int call_error = 0;
  int join_failures = 0;
  int join_error = 0;
  unsigned failure_cost_ms = 0;
  int injected_error = 0;  // what gettperrno reports after an injected fault
  int allocations = 0;
  int frees = 0;
  int calls = 0;
  int joins = 0;
};

State& S() {
  static State state;
  return state;
}

char* ATMI_CALL Alloc(const char* type, const char* subtype, long size) {
  State& s = S();
  s.injected_error = 0;
  // After FailAllocation(2, e) the first call takes the countdown from 2 to 1 and goes through,
  // the second reaches 0 and fails. At 0 the fault is spent.
  if (s.alloc_countdown > 0 && --s.alloc_countdown == 0) {
    s.injected_error = s.alloc_error;
    return nullptr;
  }
  char* buffer = s.real->tpalloc(type, subtype, size);
  if (buffer != nullptr) ++s.allocations;
  return buffer;
}

void ATMI_CALL Free(char* buffer) {
  // Null is not counted here, just as a failed tpalloc is not, so the two counts can be compared.
  if (buffer != nullptr) ++S().frees;
  S().real->tpfree(buffer);
}

int ATMI_CALL Call(const char* svc, char* idata, long ilen, char** odata, long* olen, long flags) {
  State& s = S();
  s.injected_error = 0;
  ++s.calls;
  if (s.call_countdown > 0 && --s.call_countdown == 0) {
    platform::CurrentClock()->SleepMilliseconds(s.failure_cost_ms);
    s.injected_error = s.call_error;
    // FailCalls(1, 2, e): the first failure leaves 1, so the countdown is set to 1 again and the
    // next call fails too; that one leaves 0 and later calls go through.
    if (--s.call_failures > 0) s.call_countdown = 1;
    return -1;
  }
  return s.real->tpcall(svc, idata, ilen, odata, olen, flags);
}

int ATMI_CALL Init(TPINIT* info) {
  State& s = S();
  s.injected_error = 0;
  ++s.joins;
  if (s.join_failures > 0) {
    --s.join_failures;
    platform::CurrentClock()->SleepMilliseconds(s.failure_cost_ms);
    s.injected_error = s.join_error;
    return -1;
  }
  return s.real->tpinit(info);
}

int ATMI_CALL ErrorNumber() {
  // The substitutes for tpalloc, tpcall and tpinit clear injected_error on entry, so an old fault
  // cannot hide the library's own error.
  return S().injected_error != 0 ? S().injected_error : S().real->gettperrno();
}

}  // namespace

const TuxedoFunctions* FaultyTuxedo::Wrap(const TuxedoFunctions* real) {
  State& s = S();
  s = State();
  s.real = real;
  s.wrapped = *real;
  s.wrapped.tpalloc = Alloc;
  s.wrapped.tpfree = Free;
  s.wrapped.tpcall = Call;
  s.wrapped.tpinit = Init;
  s.wrapped.gettperrno = ErrorNumber;
  // The table lives in the static state, so the pointer stays valid, but another Wrap rewrites the
  // same table.
  return &s.wrapped;
}

void FaultyTuxedo::FailAllocation(int nth, int error) {
  S().alloc_countdown = nth;
  S().alloc_error = error;
}

void FaultyTuxedo::FailCalls(int nth, int count, int error) {
  S().call_countdown = nth;
  S().call_failures = count;
  S().call_error = error;
}

int FaultyTuxedo::allocations() { return S().allocations; }
int FaultyTuxedo::frees() { return S().frees; }
void FaultyTuxedo::FailJoins(int count, int error) {
  S().join_failures = count;
  S().join_error = error;
}

void FaultyTuxedo::CostOfAFailure(unsigned ms) { S().failure_cost_ms = ms; }

int FaultyTuxedo::calls() { return S().calls; }
int FaultyTuxedo::joins() { return S().joins; }
