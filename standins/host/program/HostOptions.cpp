#include "program/HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "shared/CommandLine.h"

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
         "       vexa-host --check CONFIG\n"
         "Loads the plug-in, starts the schemes of CONFIG and runs them.  CONFIG is\n"
         "checked first (as --check does); a fault stops the start.\n"
         "  --check                   check CONFIG and its schemes' parameters, report each\n"
         "                            fault with its file and line, and stop (exit 0 when\n"
         "                            clean, 1 when a fault was found); nothing is written\n"
         "  --force                   start even when the check finds faults\n"
         "  --workdir DIR             the host's working directory (if-config.xml, log/)\n"
         "                            (default: [host] workdir, else CONFIG's folder)\n"
         "  --plugin PATH             the plug-in library (default: [host] plugin)\n"
         "  --cycles N                cycles per scheme, 0 until Ctrl-C (default:\n"
         "                            [host] cycles, else 0)\n"
         "  --period-ms N             milliseconds between two cycles (default: [host]\n"
         "                            period_ms, else 1000)\n"
         "  --threads MODE            per-scheme | single (default: [host] threads, else\n"
         "                            per-scheme)\n"
         "  --event-log FILE          event-log file, relative to the working directory\n"
         "                            (default: [host] event_log, else log/host-events.log)\n"
         "  --database FILE           the trading database of the order, cancel and pricing\n"
         "                            services (default: [host] database, else none: they\n"
         "                            refuse every call)\n"
         "  --terminal-encoding NAME  encoding of the terminal (default: the locale's)\n"
         "  --cycle-record FILE       append each cycle's start and end (task handle, cycle,\n"
         "                            microseconds since 1970) to FILE (default: none)\n"
         "  -h, --help                this text\n"
         "  --version                 the program's version\n"
         "Exit status: 0 success; 1 a failure (a fault in CONFIG, a working directory\n"
         "or event log that cannot be used); 2 a usage error; 3 the plug-in library or\n"
         "one of its exports is missing; 4 the run completed but the plug-in misused\n"
         "the host's objects; 5 the run completed but event-log entries could not be\n"
         "written to the event-log file.\n";
}

bool ParseHostOptions(int argc, const char* const* argv, HostOptions* options,
                      std::string* error) {
  *options = HostOptions();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (cli::IsHelpOption(arg)) {
      options->help = true;
      return true;
    }
    if (cli::IsVersionOption(arg)) {
      options->version = true;
      return true;
    }
    if (arg.compare(0, 1, "-") != 0 || arg == "-") {
      if (!options->config_path.empty()) {
        *error = "more than one configuration file: '" + options->config_path +
                 "' and '" + arg + "'";
        return false;
      }
      options->config_path = arg;
      continue;
    }
    if (arg == "--check") {
      options->check_only = true;
      continue;
    }
    if (arg == "--force") {
      options->force = true;
      continue;
    }
    if (!cli::IsOneOf(arg, {"--workdir", "--plugin", "--cycles", "--period-ms", "--threads",
                            "--event-log", "--database", "--terminal-encoding",
                            "--cycle-record"})) {
      *error = cli::UnknownOption(arg);
      return false;
    }
    if (i + 1 >= argc) {
      *error = "option " + arg + " needs a value";
      return false;
    }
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
    } else if (arg == "--database") {
      if (value.empty()) {
        *error = "option --database needs a file name";
        return false;
      }
      options->has_database = true;
      options->database = value;
    } else if (arg == "--terminal-encoding") {
      options->terminal_encoding = value;
    } else if (arg == "--cycle-record") {
      options->cycle_record = value;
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
  if (options.has_workdir) config->workdir = options.workdir;
  if (options.has_plugin) config->plugin_path = options.plugin;
  if (options.has_cycles) config->cycles = options.cycles;
  if (options.has_period) config->period_ms = options.period_ms;
  if (options.has_threads) config->threads = options.threads;
  if (options.has_event_log) config->event_log = options.event_log;
  if (options.has_database) {
    config->database = options.database;
    config->database_line = 0;
  }
}

}  // namespace host
