// Runs the unpacker's fuzz target over the checked-in corpus and over a
// bounded set of inputs derived from it, in the normal test run.
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Declared by hand with C linkage, under the entry point name libFuzzer expects, so the same
// target can be called without the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// A directory that cannot be opened gives an empty list, which the test's minimum of four inputs
// turns into a failure.
std::vector<std::string> ReadCorpus() {
  std::vector<std::string> inputs;
  DIR* dir = ::opendir(PACKER_FUZZ_CORPUS);
  if (dir == nullptr) return inputs;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream file(std::string(PACKER_FUZZ_CORPUS) + "/" + entry->d_name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    inputs.push_back(bytes.str());
  }
  ::closedir(dir);
  return inputs;
}

// A failed check inside the target traps and ends the whole test process; it does not come back as
// a nonzero result.
int RunTarget(const std::string& input) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(PackerFuzzCorpusTest, EveryCorpusInputAndItsMutationsPass) {
  const std::vector<std::string> corpus = ReadCorpus();
  ASSERT_GE(corpus.size(), 4u);
  // The fixed seed repeats the same number sequence; all inputs share it, so their order matters
  // too.
  std::mt19937 random(99u);
  std::uniform_int_distribution<int> byte(0, 255);
  int runs = 0;
  for (const std::string& input : corpus) {
    EXPECT_EQ(RunTarget(input), 0);
    ++runs;
    for (int round = 0; round < 2000; ++round) {
      std::string mutated = input;
      // Without a byte to work on, size() - 1 would wrap around to a huge index.
      if (mutated.empty()) mutated.push_back('\x40');
      std::uniform_int_distribution<std::size_t> where(0, mutated.size() - 1);
      switch (round % 4) {
        case 0: mutated[where(random)] = static_cast<char>(byte(random)); break;
        case 1: mutated.resize(where(random)); break;
        case 2: mutated.insert(where(random), 1, static_cast<char>(byte(random))); break;
        default: mutated.erase(where(random), 1); break;
      }
      EXPECT_EQ(RunTarget(mutated), 0);
      ++runs;
    }
  }
  // Each input runs once as it is and 2000 times mutated, so four inputs make 8004 runs.
  EXPECT_EQ(runs, static_cast<int>(corpus.size()) * 2001);
}

}  // namespace
