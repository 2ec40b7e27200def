/*
 * Chooses and creates the folder that holds a run's files, and defines the file names used inside
 * it. A given folder must be new or empty; otherwise a name is built from the local time and
 * numbered until it is free. The caller receives the path once the folder and its log folder both
 * exist.
 */
#include "RunFolder.h"

#include <ctime>

#include "os/RunFiles.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace sim {

const char kLogFolder[] = "log";
const char kDatabaseFile[] = "trading.db";
const char kHostConfigFile[] = "host.ini";
const char kPricingFile[] = "pricing.ini";
const char kInstrumentFile[] = "instruments.txt";
const char kHostConsoleFile[] = "host-console.log";
const char kMdServerConsoleFile[] = "mdserver-console.log";
const char kOracleHomeFolder[] = "oracle-home";

namespace {

constexpr int kMaxSameSecondRuns = 100;

}  // namespace

std::string DefaultRunFolderName(int64_t seconds) {
  std::tm local{};
  // A failed conversion falls back to a zeroed time, which still formats to a usable name.
  if (!platform::ToLocalTime(seconds, &local)) local = std::tm{};
  char name[64];
  std::strftime(name, sizeof name, "out/sim-%Y%m%d-%H%M%S", &local);
  return name;
}

bool CreateRunFolder(const std::string& given, const std::string& base, int64_t now_seconds,
                     std::string* folder, std::string* error) {
  std::string chosen;
  if (!given.empty()) {
    // A relative path is taken from `base`, so the result is absolute if `base` is.
    chosen = given[0] == '/' ? given : platform::JoinPath(base, given);
    if (IsFolder(chosen) && !IsEmptyFolder(chosen)) {
      *error = "the run folder " + chosen +
               " is not empty: give a new or empty folder (runs never overwrite each other)";
      return false;
    }
    if (!IsFolder(chosen) && platform::FileExists(chosen)) {
      *error = chosen + " exists and is not a folder";
      return false;
    }
  } else {
    const std::string name = platform::JoinPath(base, DefaultRunFolderName(now_seconds));
    chosen = name;
    // The plain name is tried first, then -2 up to -100. If that is taken too, n is 101 and the
    // call gives up, so the search always ends.
    for (int n = 2; platform::FileExists(chosen); ++n) {
      if (n > kMaxSameSecondRuns) {
        *error = "too many runs in one second under " + name;
        return false;
      }
      chosen = name + "-" + std::to_string(n);
    }
  }
  if (!MakeFolders(chosen, true, error) ||
      !MakeFolders(platform::JoinPath(chosen, kLogFolder), true, error)) {
    return false;
  }
  *folder = chosen;
  return true;
}

}  // namespace sim
