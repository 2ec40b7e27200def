// The host configuration of a run (host.ini in the run folder): a [host]
// section that points the host at the plug-in, the run folder and the run's
// trading database (where its order and cancel services work), the
// computer identity that orders on the financial futures exchange carry,
// and the schemes' [scheme] sections as they stand.  The file is UTF-8,
// like every host configuration; a user can run it again with vexa-host.
// A run of the user's own configuration writes the run's copy of it
// instead.
#ifndef SIMULATOR_HOSTRUNCONFIG_H_
#define SIMULATOR_HOSTRUNCONFIG_H_

#include <string>
#include <vector>

#include "config/HostConfig.h"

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
  std::string database;  // absolute path of the run's trading database ("": none)
  int period_ms = 1000;
  int cycles = 0;       // per scheme; 0 = until stopped
};

// The configuration's text with the scheme sections `scheme_texts`.
std::string HostRunConfigText(const HostRunSettings& settings,
                              const std::vector<std::string>& scheme_texts);

// The run's copy of the user's host configuration `text` (read from a file
// in `source_folder`, an absolute path): the same sections and values,
// with relative file paths (plugin, workdir, start_params_file,
// parameter_file) made absolute, and `database` in [host] set to the run's
// `database`, so that the host works on the run's copy and never on the
// file the user's configuration names.  Comments are not kept.  Returns
// false with "line N: reason" when the text is malformed.
bool UserHostConfigCopy(const std::string& text, const std::string& source_folder,
                        const std::string& database, std::string* copy, std::string* error);

// The run's copy of the user's host configuration file `path` (absolute),
// on the run's `database`: written to `copy_path` (readable by its owner
// only) and read back as the host will read it into `*config`.  Returns
// false with a message naming the file.
bool WriteRunCopyOfUserConfig(const std::string& path, const std::string& database,
                              const std::string& copy_path, host::HostConfig* config,
                              std::string* error);

}  // namespace sim

#endif  // SIMULATOR_HOSTRUNCONFIG_H_
