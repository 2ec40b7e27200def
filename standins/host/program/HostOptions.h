// The host program's command line:
//
//   vexa-host [options] CONFIG
//     --workdir DIR             the host's working directory (if-config.xml, log/)
//     --plugin PATH             the plug-in library
//     --cycles N                cycles per scheme (0: until Ctrl-C)
//     --period-ms N             milliseconds between two cycles
//     --threads MODE            per-scheme | single
//     --event-log FILE          event-log file (relative to the working directory)
//     --terminal-encoding NAME  encoding of the terminal (default: the locale's)
//
// An option given on the command line replaces the configuration's value.
#ifndef STANDINS_HOST_PROGRAM_HOSTOPTIONS_H_
#define STANDINS_HOST_PROGRAM_HOSTOPTIONS_H_

#include <string>

#include "config/HostConfig.h"

namespace host {

struct HostOptions {
  std::string config_path;
  bool help = false;
  bool has_workdir = false, has_plugin = false, has_cycles = false;
  bool has_period = false, has_threads = false, has_event_log = false;
  std::string workdir;
  std::string plugin;
  int cycles = 0;
  int period_ms = 0;
  ThreadMode threads = ThreadMode::kPerScheme;
  std::string event_log;
  std::string terminal_encoding;  // empty: from the locale
};

// The usage text.
const char* HostUsage();

// Parses argv.  Returns false with an error for an unknown option, a
// missing or malformed value, or no (or more than one) configuration file.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions* options,
                      std::string* error);

// Replaces the values of `config` that the command line gives.
void ApplyHostOptions(const HostOptions& options, HostConfig* config);

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_HOSTOPTIONS_H_
