// Where the parts of a run are: the programs and libraries of the build
// this simulator belongs to, and the Windows cross build beside it (fixed
// when it is built).
#ifndef SIMULATOR_TOOLPATHS_H_
#define SIMULATOR_TOOLPATHS_H_

#include <string>

namespace sim {

struct ToolPaths {
  std::string host;          // vexa-host
  std::string mdserver;      // vexa-mdserver
  std::string plugin;        // libvexaautomarketserver.so
  std::string qrydll_dir;    // the folder of libqrydll.so
  std::string wtuxws32_dir;  // the folder of libwtuxws32.so
  std::string win32_build_dir;  // the Windows cross build (--target windows)
};

// The library names inside their folders.
extern const char kQryDllFile[];
extern const char kWtuxws32File[];

ToolPaths BuiltToolPaths();

}  // namespace sim

#endif  // SIMULATOR_TOOLPATHS_H_
