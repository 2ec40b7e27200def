// A fresh Wine prefix (the C: drive and registry of a Windows machine) in
// a folder of its own, for one run of Windows programs (a rehearsal of the
// simulator, a test).  Nothing of the user's own Wine set-up is used: the
// prefix and the home folder Wine sees are the run's.  Programs run headless (no DISPLAY), without Wine's
// debug output and without the Mono and Gecko installers.  The prefix's
// wineserver, and every Windows process still running in it, are ended
// and the prefix is removed when the object goes.
#ifndef SIMULATOR_WINEPREFIX_H_
#define SIMULATOR_WINEPREFIX_H_

#include <string>
#include <utility>
#include <vector>

#include "BoundedRun.h"

namespace sim {

// The Windows path of a file of this machine: Wine's drive Z: is the root
// of the file system.  `unix_path` is absolute.
std::string WindowsPathOf(const std::string& unix_path);

class WinePrefix {
 public:
  WinePrefix() = default;
  ~WinePrefix();
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  // Makes a new prefix in `folder` (created; an existing folder must be
  // empty) with the programs `wine` and `wineserver`.  Returns false with
  // the reason.
  bool Create(const std::string& wine, const std::string& wineserver, const std::string& folder,
              std::string* error);

  // Sets `name` to `value` (REG_EXPAND_SZ) among the machine's environment
  // values, where Windows keeps ORACLE_HOME.  Returns false with the reason.
  bool SetMachineEnvironmentValue(const std::string& name, const std::string& value,
                                  std::string* error);

  // The variables a Windows program of this prefix runs with, besides the
  // caller's own.
  std::vector<std::pair<std::string, std::string>> Environment() const;

  // "wine" followed by `arguments`, to be started by the caller (whose
  // environment must add Environment()).
  std::vector<std::string> WineCommand(const std::vector<std::string>& arguments) const;

  // Runs wine with `arguments` to its end within `timeout_ms`.
  RunResult RunWine(const std::vector<std::string>& arguments, int timeout_ms) const;

  // Ends the prefix's wineserver and its processes (wineserver -k), waits
  // for it and removes the folder; also done by the destructor.
  void Shutdown();

  const std::string& folder() const { return folder_; }

 private:
  std::string wine_;
  std::string wineserver_;
  std::string folder_;  // holds the prefix and the home folder
  bool created_ = false;
};

}  // namespace sim

#endif  // SIMULATOR_WINEPREFIX_H_
