// The real client library's entry points behind a layer that can make a
// chosen tpalloc or tpcall fail with a chosen error number, and that counts
// the buffers given out and given back.  One per process (plain C entry
// points need process-wide state); tests use it from one thread.
#ifndef TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_FAULTYTUXEDO_H_
#define TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_FAULTYTUXEDO_H_

#include "marketdata/TuxedoBinding.h"

class FaultyTuxedo {
 public:
  // The wrapped entry points of `real` (which must stay valid), with no
  // fault armed and the counts at zero.
  static const TuxedoFunctions* Wrap(const TuxedoFunctions* real);

  // The `nth` tpalloc (or tpcall) from now, 1 for the next, fails with
  // `error`; 0 arms nothing.  `count` calls in a row fail from there on.
  static void FailAllocation(int nth, int error);
  static void FailCalls(int nth, int count, int error);
  // The next `count` tpinit fail with `error` without reaching the library.
  static void FailJoins(int count, int error);
  // Every injected tpcall or tpinit failure first waits `ms` on the clock in
  // use (a ManualClock advances): a server that lets a time-out run out.
  static void CostOfAFailure(unsigned ms);

  static int allocations();
  static int frees();
  static int calls();
  static int joins();
};

#endif  // TESTS_STRATEGYPLUGINS_PUBLIC_MARKETDATA_FAULTYTUXEDO_H_
