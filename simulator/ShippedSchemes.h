// The schemes the simulator runs by default, built into the program from
// the commented files in schemes/ (each one [scheme] section of the host's
// configuration, UTF-8), so that the program needs no file beside it.
#ifndef SIMULATOR_SHIPPEDSCHEMES_H_
#define SIMULATOR_SHIPPEDSCHEMES_H_

#include <string>
#include <vector>

namespace sim {

struct ShippedScheme {
  std::string file_name;  // e.g. "shanghai-price-modifier.ini"
  std::string text;       // the file's bytes
};

// The shipped schemes in the order they are started.
const std::vector<ShippedScheme>& ShippedSchemes();

}  // namespace sim

#endif  // SIMULATOR_SHIPPEDSCHEMES_H_
