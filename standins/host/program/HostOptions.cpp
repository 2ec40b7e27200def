/*
 * Reads the command line into HostOptions, then lays the given values over a host configuration.
 * The two steps are separate because the configuration file's path is itself an argument: parse
 * first, load that file, then apply. Each has_ flag records that an option was given, so a value
 * equal to the default still overrides the file.
 */
#include "program/HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

bool ParseCount(const std::string& text, int* value) {
  // strtol would read empty text as 0 and leave end at the terminating zero, so it has to be
  // refused here.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // "5x" stops at the x and fails. The INT_MAX test matters where long is wider than int:
  // 3000000000 fits a 64-bit long but not the result.
  if (*end != '\0' || errno != 0 || parsed < 0 || parsed > INT_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

}  // namespace

const char* HostUsage() {
  return "usage: vexa-host [options] CONFIG\n"
         "  --workdir DIR             the host's working directory (if-config.xml, log/)\n"
         "  --plugin PATH             the plug-in library\n"
         "  --cycles N                cycles per scheme (0: until Ctrl-C)\n"
         "  --period-ms N             milliseconds between two cycles\n"
         "  --threads MODE            per-scheme | single\n"
         "  --event-log FILE          event-log file (relative to the working directory)\n"
         "  --terminal-encoding NAME  encoding of the terminal (default: the locale's)\n"
         "  --help                    this text\n";
}

bool ParseHostOptions(int argc, const char* const* argv, HostOptions* options,
                      std::string* error) {
  *options = HostOptions();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Help ends parsing at once, so it succeeds without a configuration file and later arguments
    // go unchecked.
    if (arg == "--help" || arg == "-h") {
      options->help = true;
      return true;
    }
    // Anything not starting with two dashes is the configuration file, including a word with a
    // single dash such as "-x".
    if (arg.compare(0, 2, "--") != 0) {
      if (!options->config_path.empty()) {
        *error = "more than one configuration file: '" + options->config_path +
                 "' and '" + arg + "'";
        return false;
      }
      options->config_path = arg;
      continue;
    }
    if (i + 1 >= argc) {
      *error = "option " + arg + " needs a value";
      return false;
    }
    // Advancing i here consumes the value, so the loop does not see it as an argument, even if it
    // starts with dashes.
    std::string value = argv[++i];
    if (arg == "--workdir") {
      options->has_workdir = true;
      options->workdir = value;
    } else if (arg == "--plugin") {
      options->has_plugin = true;
      options->plugin = value;
    } else if (arg == "--cycles" || arg == "--period-ms") {
      int number = 0;
      if (!ParseCount(value, &number)) {
        *error = "option " + arg + " needs a whole number of 0 or more, not '" + value + "'";
        return false;
      }
      if (arg == "--cycles") {
        options->has_cycles = true;
        options->cycles = number;
      } else {
        options->has_period = true;
        options->period_ms = number;
      }
    } else if (arg == "--threads") {
      if (value == "per-scheme") {
        options->threads = ThreadMode::kPerScheme;
      } else if (value == "single") {
        options->threads = ThreadMode::kSingle;
      } else {
        *error = "option --threads takes 'per-scheme' or 'single', not '" + value + "'";
        return false;
      }
      options->has_threads = true;
    } else if (arg == "--event-log") {
      options->has_event_log = true;
      options->event_log = value;
    } else if (arg == "--terminal-encoding") {
      // This one has no flag: empty already means the locale's encoding, and ApplyHostOptions does
      // not copy it.
      options->terminal_encoding = value;
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  if (options->config_path.empty()) {
    *error = "no configuration file given";
    return false;
  }
  return true;
}

void ApplyHostOptions(const HostOptions& options, HostConfig* config) {
  // The flags are tested, not the values, since 0 is a valid number of cycles and must be able to
  // replace another count.
  if (options.has_workdir) config->workdir = options.workdir;
  if (options.has_plugin) config->plugin_path = options.plugin;
  if (options.has_cycles) config->cycles = options.cycles;
  if (options.has_period) config->period_ms = options.period_ms;
  if (options.has_threads) config->threads = options.threads;
  if (options.has_event_log) config->event_log = options.event_log;
}

}  // namespace host
