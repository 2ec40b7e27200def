// The obligations a scheme is judged against (the file obligations.ini,
// shipped with the simulator and copied into every run folder): trading
// windows that count, presence, spread cap, quote size and quote-request
// thresholds, each with its source.  Defaults in [obligations], replaced
// per exchange by [market N].
#ifndef SIMULATOR_REPORT_OBLIGATIONS_H_
#define SIMULATOR_REPORT_OBLIGATIONS_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sim {
namespace report {

// The file's name in a run folder.
constexpr const char kObligationsFile[] = "obligations.ini";

// A stretch of the day, [begin_ms, end_ms) in milliseconds since midnight.
using TimeSpan = std::pair<std::int64_t, std::int64_t>;

struct Obligations {
  std::vector<TimeSpan> windows;
  bool whole_run_outside_windows = true;
  double presence_share = 0.0;
  double options_share = 0.0;
  double spread_share = 0.0;
  std::int64_t min_size = 0;
  double size_share = 0.0;
  double request_window_s = 0.0;
  double request_hold_s = 0.0;
  double request_share = 0.0;
  // The text of every setting and its source, by name (for the report).
  std::map<std::string, std::pair<std::string, std::string>> settings;
};

// The obligations of each exchange in one file.
struct ObligationsFile {
  std::string path;
  Obligations defaults;
  std::map<std::string, Obligations> by_market;  // "1", "2", "7"

  const Obligations& For(const std::string& market) const;
};

// The obligations file shipped with the simulator (UTF-8).
const std::string& ShippedObligationsText();

// Reads `text` (named `path` in errors).  Returns false with
// "path:line: problem" for an unknown setting, a malformed value, a
// threshold without its source or a missing one.
bool ParseObligations(const std::string& text, const std::string& path, ObligationsFile* file,
                      std::string* error);

// Reads the file `path`.
bool LoadObligations(const std::string& path, ObligationsFile* file, std::string* error);

}  // namespace report
}  // namespace sim

#endif  // SIMULATOR_REPORT_OBLIGATIONS_H_
