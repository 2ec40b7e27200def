// Paths written in the host's configuration files (host.ini, pricing.ini).
// One file serves both targets: a path may be written with "\" or "/", and
// either is read as this system's separator, so "runs\day1\trading.db"
// names the same file on Windows and (as "runs/day1/trading.db") on Linux.
// A relative path is taken from the folder of the file that names it.
#ifndef STANDINS_HOST_CONFIG_CONFIGPATHS_H_
#define STANDINS_HOST_CONFIG_CONFIGPATHS_H_

#include <string>

namespace host {

// `written` with both separators turned into this system's.
std::string ConfigFilePath(const std::string& written);

// The folder of the file `path` (either separator), "." when `path` names
// no folder; the root stays the root ("/" or "\").
std::string FolderOfConfigFile(const std::string& path);

// `written` as this system's path: kept when absolute here, else joined to
// `folder`.
std::string ResolveConfigPath(const std::string& folder, const std::string& written);

}  // namespace host

#endif  // STANDINS_HOST_CONFIG_CONFIGPATHS_H_
