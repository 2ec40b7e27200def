// The host program's command line:
//
//   vexa-host [options] CONFIG
//   vexa-host --check CONFIG    checks the configuration and its schemes only
//     --workdir DIR             the host's working directory (if-config.xml, log/)
//     --plugin PATH             the plug-in library
//     --cycles N                cycles per scheme (0: until Ctrl-C)
//     --period-ms N             milliseconds between two cycles
//     --threads MODE            per-scheme | single
//     --event-log FILE          event-log file (relative to the working directory)
//     --database FILE           the trading database of the host's services
//     --terminal-encoding NAME  encoding of the terminal (default: the locale's)
//     --force                   start even when the check finds faults
//     --cycle-record FILE       appends each cycle's start and end to FILE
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
  bool version = false;
  bool check_only = false;     // --check: report the check's findings and stop
  bool force = false;  // run even when the check finds faults
  bool has_workdir = false, has_plugin = false, has_cycles = false;
  bool has_period = false, has_threads = false, has_event_log = false;
  bool has_database = false;
  std::string database;
  std::string workdir;
  std::string plugin;
  int cycles = 0;
  int period_ms = 0;
  ThreadMode threads = ThreadMode::kPerScheme;
  std::string event_log;
  std::string terminal_encoding;  // empty: from the locale
  std::string cycle_record;       // empty: none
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
