/*
 * Turns the command line into a SimOptions in one pass over argv, then tests the combinations that
 * exclude each other. Values go into a local copy that reaches the caller only when everything has
 * passed. Help and version are the exception: they set their flag in the caller's struct and end
 * the parse at once. Options given before them are dropped, but a fault found before them still
 * fails the call.
 */
#include "SimOptions.h"

#include <cerrno>
#include <cstdlib>

#include "shared/CommandLine.h"

namespace sim {

// The limits and defaults are typed out here, while the parser uses the constants of the header. A
// change to kMaxSeed, kMaxSpeed, kDefaultSeconds or kDefaultPeriodMs has to be repeated in this
// text.
const char kSimUsage[] =
    "usage: vexa-simulator [options]\n"
    "       vexa-simulator --check [--host-config FILE]\n"
    "Rehearses a trading day: seeds a trading database for today, starts the\n"
    "market-data server and the host with the market-making plug-in and its\n"
    "schemes, shows the progress and ends with a summary.\n"
    "  --seconds N        run for about N seconds of real time (default 60)\n"
    "  --cycles N         run N cycles per scheme instead\n"
    "  --period-ms N      milliseconds between two cycles of a scheme (default 1000)\n"
    "  --seed N           the simulated market's seed: the same seed gives the\n"
    "                     same market (0 to 2147483647; default 1)\n"
    "  --workdir DIR      the run folder (new or empty; default\n"
    "                     out/sim-YYYYMMDD-HHMMSS under the current directory)\n"
    "  --host-config FILE run this host configuration's schemes instead of the\n"
    "                     shipped ones (its workdir is replaced by the run folder)\n"
    "  --database FILE    rehearse on a copy of this trading database instead of\n"
    "                     a fresh demo day (the file itself is never written)\n"
    "  --plugin FILE      the plug-in library (default: the one of this build)\n"
    "  --target linux|windows\n"
    "                     the host and plug-in of this target; windows runs the\n"
    "                     cross build's vexa-host.exe and DLL under Wine (default:\n"
    "                     windows for a --plugin FILE.dll, else linux)\n"
    "  --speed N|auto     run every process of the rehearsal on one clock N times\n"
    "                     faster than real time (1 to 1000, through libfaketime;\n"
    "                     default: 1); auto: the fastest speed at which no cycle\n"
    "                     of the host is late, measured before the run\n"
    "  --day              a whole trading day: the clock starts at 09:14 today,\n"
    "                     before the opening call auction, and the run ends after\n"
    "                     the 15:00 close (with --speed, e.g. --day --speed 30)\n"
    "  --check            check the schemes of the run (the shipped ones, or those\n"
    "                     of --host-config) as vexa-host --check does, and stop:\n"
    "                     exit 0 when clean, 1 when a fault was found\n"
    "  --force            run even when that check finds faults (by default a\n"
    "                     run does not start then)\n"
    "  --risk-limits      the shipped schemes with risk limits on (net position of\n"
    "                     at most 30 contracts per option from the day's start,\n"
    "                     inventory skew, kill switch; docs/risk-limits.md)\n"
    "  -h, --help         this text\n"
    "  --version          the program's version\n"
    "Ctrl-C stops the run; the summary is printed all the same.\n"
    "Exit status: 0 the run completed; 1 it could not be set up, or the check\n"
    "found a fault; 2 a usage error; 3 the run did not complete; 130 Ctrl-C.\n"
    "       vexa-simulator report RUNFOLDER [--obligations FILE]\n"
    "makes a run folder's report.html and journal files again (--help for more).\n"
    "       vexa-simulator compare FOLDER_WITHOUT FOLDER_WITH\n"
    "puts a run without and a run with --risk-limits side by side (--help for more).\n";

// Namespace-level constants are private to their source file by default; the extern declarations
// in the header are what let other files link to these two.
const char kTargetLinux[] = "linux";
const char kTargetWindows[] = "windows";

namespace {

// Accepts plain decimal digits only. strtoll alone would also take leading blanks, a sign and
// trailing text, so the first test turns away "-5", "+5", " 5" and "5s"; "007" passes as 7. On
// failure *value keeps its former content.
bool ParseNumber(const std::string& text, int min, int max, int* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  // The range is tested on the long long, before the cast to int could cut off high digits. With 1
  // to 86400 for --seconds, "86401" fails here.
  if (errno != 0 || number < min || number > max) return false;
  *value = static_cast<int>(number);
  return true;
}

}  // namespace

bool ParseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
  SimOptions parsed;
  bool has_seconds = false, has_cycles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (cli::IsHelpOption(option)) {
      options->help = true;
      return true;
    }
    if (cli::IsVersionOption(option)) {
      options->version = true;
      return true;
    }
    if (option == "--day") {
      parsed.day = true;
      continue;
    }
    if (option == "--check" || option == "--force") {
      (option == "--check" ? parsed.check_only : parsed.force) = true;
      continue;
    }
    if (option == "--risk-limits") {
      parsed.risk_limits = true;
      continue;
    }
    // Only options that take a value get past this point. A new one needs its name in this list as
    // well as a branch below; a new switch without a value belongs above.
    if (!cli::IsOneOf(option, {"--seconds", "--cycles", "--period-ms", "--workdir",
                               "--host-config", "--database", "--plugin", "--target",
                               "--speed", "--seed"})) {
      *error = option.compare(0, 1, "-") == 0 ? cli::UnknownOption(option)
                                              : "unexpected argument '" + option + "'";
      return false;
    }
    if (i + 1 >= argc) {
      *error = "option " + option + " needs a value";
      return false;
    }
    // Takes the next argument whatever it looks like, so "--workdir --day" names a folder "--day"
    // and does not switch on the whole day. When an option is repeated, the last value stands.
    const std::string value = argv[++i];
    if (option == "--seconds") {
      if (!ParseNumber(value, 1, kMaxSeconds, &parsed.seconds)) {
        *error = "--seconds needs a whole number from 1 to " + std::to_string(kMaxSeconds) +
                 ", not '" + value + "'";
        return false;
      }
      // The number alone cannot tell that the option was given, because "--seconds 60" equals the
      // default; the conflict tests after the loop need to know.
      has_seconds = true;
    } else if (option == "--cycles") {
      if (!ParseNumber(value, 1, kMaxCycles, &parsed.cycles)) {
        *error = "--cycles needs a whole number from 1 to " + std::to_string(kMaxCycles) +
                 ", not '" + value + "'";
        return false;
      }
      has_cycles = true;
    } else if (option == "--seed") {
      // Parsed as an int because ParseNumber writes one, then widened; the lower bound of 0 keeps
      // the conversion to unsigned from wrapping.
      int seed = 0;
      if (!ParseNumber(value, 0, kMaxSeed, &seed)) {
        *error = "--seed needs a whole number from 0 to " + std::to_string(kMaxSeed) +
                 ", not '" + value + "'";
        return false;
      }
      parsed.seed = static_cast<std::uint64_t>(seed);
      // Zero is a valid seed, so a separate flag marks it as given. StartMarket overrides the
      // market's own seed only when this is set.
      parsed.has_seed = true;
    } else if (option == "--period-ms") {
      if (!ParseNumber(value, kMinPeriodMs, kMaxPeriodMs, &parsed.period_ms)) {
        *error = "--period-ms needs a whole number from " + std::to_string(kMinPeriodMs) +
                 " to " + std::to_string(kMaxPeriodMs) + ", not '" + value + "'";
        return false;
      }
      parsed.has_period = true;
    } else if (option == "--speed") {
      // "auto" is stored as 0, which the numeric branch cannot produce because its range starts at
      // 1.
      if (value == "auto") {
        parsed.speed = kSpeedAuto;
      } else if (!ParseNumber(value, 1, kMaxSpeed, &parsed.speed)) {
        *error = "--speed needs a whole number from 1 to " + std::to_string(kMaxSpeed) +
                 " or auto, not '" + value + "'";
        return false;
      }
      parsed.has_speed = true;
    } else if (option == "--target") {
      if (value != kTargetLinux && value != kTargetWindows) {
        *error = std::string("--target needs ") + kTargetLinux + " or " + kTargetWindows +
                 ", not '" + value + "'";
        return false;
      }
      parsed.target = value;
    } else if (option == "--workdir" || option == "--host-config" || option == "--database" ||
               option == "--plugin") {
      // An empty string in these fields stands for the default, so an empty argument would
      // otherwise silently select it.
      if (value.empty()) {
        *error = "option " + option + " needs a file or folder name";
        return false;
      }
      // The last arm needs no test of its own: the enclosing condition admits four names, and
      // --plugin is the one left.
      std::string* target = option == "--workdir"       ? &parsed.workdir
                            : option == "--host-config" ? &parsed.host_config
                            : option == "--database"    ? &parsed.database
                                                        : &parsed.plugin;
      *target = value;
    }
  }
  // The conflicts are tested after the loop so that the order of the options on the command line
  // does not matter.
  if (has_seconds && has_cycles) {
    *error = "give --seconds or --cycles, not both";
    return false;
  }
  if (parsed.day && (has_seconds || has_cycles)) {
    *error = "--day runs from the opening to the close: give no --seconds or --cycles";
    return false;
  }
  // A non-empty name proves that --host-config was given, since an empty value was refused above.
  if (parsed.risk_limits && !parsed.host_config.empty()) {
    *error = "--risk-limits applies to the shipped schemes; set the limits of a --host-config "
             "in its schemes' parameter texts";
    return false;
  }
  *options = parsed;
  return true;
}

}  // namespace sim
