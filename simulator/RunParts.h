// The parts a run needs, found and checked before anything is created or
// started: the plug-in library, the host program, the market-data server,
// the query library and the Tuxedo client, and the user's own host
// configuration and database when given.
#ifndef SIMULATOR_RUNPARTS_H_
#define SIMULATOR_RUNPARTS_H_

#include <string>

#include "SimOptions.h"
#include "ToolPaths.h"
#include "config/HostConfig.h"

namespace sim {

struct RunParts {
  std::string plugin;         // absolute path
  bool has_user_config = false;
  host::HostConfig user_config;
  std::string own_database;   // absolute path, or "" for a fresh demo day
};

// The plug-in is --plugin, else the one the user's host configuration
// names, else the build's.  Returns false with a message that names the
// missing part and how to build it.
bool FindRunParts(const SimOptions& options, const ToolPaths& tools, RunParts* parts,
                  std::string* error);

}  // namespace sim

#endif  // SIMULATOR_RUNPARTS_H_
