// The host of a run's target, laid out in the run folder and started:
//   - Linux: vexa-host with the plug-in library, the query library and
//     the Tuxedo client found through LD_LIBRARY_PATH, ORACLE_HOME in its
//     environment;
//   - Windows: the desk's installation under program/ (WindowsDesk.h),
//     vexa-host.exe started by Wine in a fresh prefix under wine/ (made
//     here and removed at the end, with its wineserver), ORACLE_HOME in
//     that prefix's registry, every path the host and the plug-in read
//     written as Windows names them (Z:\...).
// Both hosts get the same command line options, the same configuration
// and working folder, and are told the encoding in which the simulator
// reads their console output.
#ifndef SIMULATOR_HOSTLAUNCH_H_
#define SIMULATOR_HOSTLAUNCH_H_

#include <memory>
#include <string>

#include "RunParts.h"
#include "ToolPaths.h"
#include "WinePrefix.h"
#include "os/ChildProcess.h"

namespace sim {

// The Wine prefix's folder in the run folder.
extern const char kWinePrefixFolder[];

// What the host is told to run.
struct HostCommand {
  std::string workdir;      // the run folder
  std::string host_config;  // host.ini
  std::string event_log;    // relative to the working folder
  int cycles = 0;
  int period_ms = 1000;
  std::string console_file;
  bool force = false;       // start even when the host's check finds faults
  std::string cycle_record;  // "" = none
};

// The encoding the host of `target` writes its console output in, for a
// reader whose terminal takes `terminal` (an iconv name): the same on
// Linux; on Windows "GBK" for a Chinese terminal and "UTF-8" otherwise,
// of the names the Windows host knows.
std::string HostConsoleEncoding(RunTarget target, const std::string& terminal);

class HostLaunch {
 public:
  HostLaunch(const RunParts& parts, const ToolPaths& tools, const std::string& folder);
  ~HostLaunch();
  HostLaunch(const HostLaunch&) = delete;
  HostLaunch& operator=(const HostLaunch&) = delete;

  // Lays out what the target needs before its host starts, `oracle_home`
  // being the folder the plug-in takes for the Oracle client's.  Returns
  // false with the reason.
  bool Prepare(const std::string& oracle_home, std::string* error);

  // `path` (of this machine, absolute) as the host and the plug-in name it.
  std::string HostPath(const std::string& path) const;

  // The plug-in the host loads (the copy under program/ on Windows).
  const std::string& plugin() const { return plugin_; }

  // How to start the host for `command`, once Prepare has succeeded.
  ChildSpec Child(const HostCommand& command) const;

  // After the host has ended: ends what the target still runs (Wine's
  // server) and removes the prefix.
  void Finish();

 private:
  RunParts parts_;
  ToolPaths tools_;
  std::string folder_;
  std::string plugin_;
  std::string oracle_home_;
  std::unique_ptr<WinePrefix> prefix_;
};

}  // namespace sim

#endif  // SIMULATOR_HOSTLAUNCH_H_
