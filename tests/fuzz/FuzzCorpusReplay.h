// Replays a fuzz target in the normal test run: every input of its
// checked-in corpus, and a bounded, repeatable set of inputs derived from
// each.  The target is the program's LLVMFuzzerTestOneInput; it traps on any
// broken expectation, so a replay that returns has passed every run.
#ifndef TESTS_FUZZ_FUZZCORPUSREPLAY_H_
#define TESTS_FUZZ_FUZZCORPUSREPLAY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzzreplay {

// The files of `directory` (hidden ones skipped), each read whole, in
// name order.  Empty when the directory cannot be read.
std::vector<std::string> ReadCorpus(const char* directory);

// What one replay did.
struct ReplayCount {
  int inputs = 0;    // corpus files
  int runs = 0;      // calls of the target
  int rejected = 0;  // calls that returned anything but 0
};

// Runs the target on each corpus input and on `mutations` variants of it:
// one byte replaced, the text cut short, one byte inserted or one removed,
// in turn, at places and with bytes drawn from a generator seeded with
// `seed`.
ReplayCount ReplayCorpus(const char* directory, int mutations, unsigned seed);

}  // namespace fuzzreplay

#endif  // TESTS_FUZZ_FUZZCORPUSREPLAY_H_
