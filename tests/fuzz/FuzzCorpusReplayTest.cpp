// Runs a fuzz target over its checked-in corpus and over a bounded set of
// inputs derived from it, in the normal test run.  Built once per target
// (vexa_add_fuzz_replay_test), which names the suite, the corpus folder,
// the seed of the derived inputs, how many are derived from each input and
// how many inputs the corpus holds at least.
#include <gtest/gtest.h>

#include "FuzzCorpusReplay.h"

namespace {

constexpr int kMutationsPerInput = FUZZ_REPLAY_MUTATIONS;

TEST(FUZZ_REPLAY_SUITE, EveryCorpusInputAndItsMutationsPass) {
  const fuzzreplay::ReplayCount count =
      fuzzreplay::ReplayCorpus(FUZZ_REPLAY_CORPUS, kMutationsPerInput, FUZZ_REPLAY_SEED);
  ASSERT_GE(count.inputs, FUZZ_REPLAY_MIN_INPUTS);
  EXPECT_EQ(count.runs, count.inputs * (kMutationsPerInput + 1));
  EXPECT_EQ(count.rejected, 0);
}

}  // namespace
