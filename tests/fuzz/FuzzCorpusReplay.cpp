/*
 * Runs the fuzz target, through libFuzzer's entry point, over stored inputs and randomly changed
 * copies of them, and counts the runs and the nonzero results. The same files, seed and standard
 * library give the same sequence of inputs.
 */
#include "FuzzCorpusReplay.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace fuzzreplay {
namespace {

int RunTarget(const std::string& input) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

std::vector<std::string> ReadCorpus(const char* directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory);
  // A directory that cannot be opened looks like an empty one: no inputs, no runs.
  if (dir == nullptr) return {};
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  ::closedir(dir);
  // readdir gives no fixed order, and all inputs draw from one random sequence, so the order
  // decides which changes each gets.
  std::sort(names.begin(), names.end());
  std::vector<std::string> inputs;
  for (const std::string& name : names) {
    std::ifstream file(std::string(directory) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    inputs.push_back(bytes.str());
  }
  return inputs;
}

ReplayCount ReplayCorpus(const char* directory, int mutations, unsigned seed) {
  ReplayCount count;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const std::string& input : ReadCorpus(directory)) {
    ++count.inputs;
    if (RunTarget(input) != 0) ++count.rejected;
    ++count.runs;
    for (int round = 0; round < mutations; ++round) {
      // Each round starts from the stored input, so changes do not pile up; 10 inputs with 8
      // mutations make 90 runs.
      std::string mutated = input;
      // Without a byte here, size() - 1 would wrap around for an empty input.
      if (mutated.empty()) mutated.push_back('\x40');
      std::uniform_int_distribution<std::size_t> where(0, mutated.size() - 1);
      switch (round % 4) {
        case 0: mutated[where(random)] = static_cast<char>(byte(random)); break;
        // The new length is at most size - 1, so this always shortens the input, possibly to
        // nothing.
        case 1: mutated.resize(where(random)); break;
        case 2: mutated.insert(where(random), 1, static_cast<char>(byte(random))); break;
        default: mutated.erase(where(random), 1); break;
      }
      if (RunTarget(mutated) != 0) ++count.rejected;
      ++count.runs;
    }
  }
  return count;
}

}  // namespace fuzzreplay
