// The run folder: a new folder per run, so that no run overwrites
// another's files.  Default: out/sim-YYYYMMDD-HHMMSS under the current
// directory (with -2, -3 ... when that second is taken).
#ifndef SIMULATOR_RUNFOLDER_H_
#define SIMULATOR_RUNFOLDER_H_

#include <cstdint>
#include <string>

namespace sim {

// Names inside the run folder.
extern const char kLogFolder[];
extern const char kDatabaseFile[];
extern const char kHostConfigFile[];
extern const char kPricingFile[];
extern const char kInstrumentFile[];
extern const char kHostConsoleFile[];
extern const char kMdServerConsoleFile[];
extern const char kOracleHomeFolder[];

// "out/sim-YYYYMMDD-HHMMSS" for the local time `seconds` since the epoch.
std::string DefaultRunFolderName(int64_t seconds);

// Creates the run folder (absolute path in `*folder`) and its log/, both
// readable by their owner only: the
// folder given, which must be new or empty, or else a new default one
// under `base` (the current directory).  Returns false with a message.
bool CreateRunFolder(const std::string& given, const std::string& base, int64_t now_seconds,
                     std::string* folder, std::string* error);

}  // namespace sim

#endif  // SIMULATOR_RUNFOLDER_H_
