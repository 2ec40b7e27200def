// The host configuration of a run (host.ini in the run folder): a [host]
// section that points the host at the plug-in and the run folder, the
// computer identity that orders on the financial futures exchange carry,
// and the schemes' [scheme] sections as they stand.  The file is UTF-8,
// like every host configuration; a user can run it again with vexa-host.
#ifndef SIMULATOR_HOSTRUNCONFIG_H_
#define SIMULATOR_HOSTRUNCONFIG_H_

#include <string>
#include <vector>

namespace sim {

// The event-log file, relative to the host's working directory.
extern const char kEventLogFile[];

// The identity the host's service 3303 reports in a run.
extern const char kRunIdentityIp[];
extern const char kRunIdentityMac[];
extern const char kRunIdentityHarddisk[];

struct HostRunSettings {
  std::string plugin;   // absolute path of the plug-in library
  std::string workdir;  // absolute path of the run folder
  int period_ms = 1000;
  int cycles = 0;       // per scheme; 0 = until stopped
};

// The configuration's text with the scheme sections `scheme_texts`.
std::string HostRunConfigText(const HostRunSettings& settings,
                              const std::vector<std::string>& scheme_texts);

}  // namespace sim

#endif  // SIMULATOR_HOSTRUNCONFIG_H_
