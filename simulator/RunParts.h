// The parts a run needs, found and checked before anything is created or
// started: the target, the plug-in library (of that target, with its
// exports), the host program, the market-data server, the query library
// and the Tuxedo client (for Windows: the cross build's files and Wine),
// and the user's own host configuration and database when given.
#ifndef SIMULATOR_RUNPARTS_H_
#define SIMULATOR_RUNPARTS_H_

#include <string>

#include "PluginImage.h"
#include "SimOptions.h"
#include "ToolPaths.h"
#include "WindowsDesk.h"
#include "config/HostConfig.h"

namespace sim {

struct RunParts {
  RunTarget target = RunTarget::kLinux;
  std::string plugin;         // absolute path
  WindowsParts windows;       // the Windows target's files (plugin as above)
  bool has_user_config = false;
  host::HostConfig user_config;
  std::string own_database;   // absolute path, or "" for a fresh demo day
};

// The plug-in is --plugin, else the one the user's host configuration
// names, else the build's (of the target).  The target is --target, else
// Windows for a plug-in named *.dll, else Linux.  Returns false with a
// message that names the missing or wrong part and how to get it.
bool FindRunParts(const SimOptions& options, const ToolPaths& tools, RunParts* parts,
                  std::string* error);

}  // namespace sim

#endif  // SIMULATOR_RUNPARTS_H_
