/*
 * Measures what a cycle of the host costs in real time and turns that into a clock speed.
 * FindAutoSpeed runs the simulator itself as a child on a clock of known speed, in a temporary
 * folder, and waits for it to end. LongestCycle then reads the record that run left, the result is
 * divided by the probe's speed to get real time, and SpeedForCycleCost does the arithmetic. The
 * folder is removed after a success and kept after a failed run, since the error texts point into
 * it.
 */
#include "AutoSpeed.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "CyclePace.h"
#include "FastClock.h"
#include "os/ChildProcess.h"
#include "platform/file_system.h"

namespace sim {
namespace {

// The probe's record and console, in its folder.
const char kProbeRecord[] = "host-cycles.txt";
const char kProbeConsole[] = "probe-console.log";
// How long the probe may take in real time (seeding, the server, the host).
constexpr int kProbeLimitMs = 180000;

std::string ProbeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/vexa-speed-probe-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) return std::string();
  return std::string(name.data());
}

// The longest cycle after the warm-up, on the probe's clock.
bool LongestCycle(const std::string& record, int64_t* longest_us, int* cycles) {
  std::ifstream file(record);
  std::string line;
  *longest_us = 0;
  *cycles = 0;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    int handle = 0, cycle = 0;
    long long start = 0, end = 0;
    // A line with a missing or non-numeric field is passed over, and so is cycle 1, the warm-up.
    if (!(fields >> handle >> cycle >> start >> end) || cycle <= kProbeWarmUpCycles) continue;
    *longest_us = std::max<int64_t>(*longest_us, end - start);
    ++*cycles;
  }
  // A record that is missing or empty ends here too, with no cycle counted.
  return *cycles > 0;
}

}  // namespace

int SpeedForCycleCost(int period_ms, int64_t longest_real_us) {
  const double allowed_us = static_cast<double>(period_ms) * 1000.0 * kLateShareOfPeriod;
  // The floor of 1 us keeps the divisor above zero when the clock saw no time pass. Example: a
  // period of 3000 ms allows 1,500,000 us; a longest cycle of 50,000 us counts as 75,000, which
  // gives speed 20 if kMaxSpeed permits it.
  const double cost_us = static_cast<double>(std::max<int64_t>(1, longest_real_us)) *
                         kAutoSpeedHeadroom;
  const double speed = allowed_us / cost_us;
  // Compared as a double, before the cast, because a quotient too large for an int must not be
  // converted.
  if (speed >= kMaxSpeed) return kMaxSpeed;
  // The cast rounds down, so the headroom is kept; a host too slow even for real time still gets
  // 1.
  return std::max(1, static_cast<int>(speed));
}

bool FindAutoSpeed(const std::string& faketime, const std::string& self,
                   const SimOptions& options, const std::function<void(const std::string&)>& out,
                   SpeedProbe* probe, std::string* error) {
  const std::string folder = ProbeFolder();
  if (folder.empty()) {
    *error = "cannot make a folder for the probe run";
    return false;
  }
  const std::string run_folder = platform::JoinPath(folder, "run");
  std::vector<std::string> arguments = {"--cycles", std::to_string(kProbeCycles), "--workdir",
                                        run_folder, "--speed", std::to_string(kProbeSpeed)};
  if (options.has_period) {
    arguments.insert(arguments.end(), {"--period-ms", std::to_string(options.period_ms)});
  }
  if (!options.host_config.empty()) {
    arguments.insert(arguments.end(), {"--host-config", options.host_config});
  }
  if (!options.database.empty()) {
    arguments.insert(arguments.end(), {"--database", options.database});
  }
  if (!options.plugin.empty()) arguments.insert(arguments.end(), {"--plugin", options.plugin});
  ChildSpec probe_run;
  probe_run.argv = FastClockCommand(faketime, FakeTimeFormat(kProbeSpeed, 0), self, arguments);
  // The child's ReadSpeed takes its speed from here, so its waits are scaled like its clock.
  probe_run.environment = {{kFastClockVariable, std::to_string(kProbeSpeed)}};
  probe_run.output_file = platform::JoinPath(folder, kProbeConsole);
  out("vexa-simulator: --speed auto: measuring the host's cycles: " +
      std::to_string(kProbeCycles) + " cycles at x" + std::to_string(kProbeSpeed) + " in " +
      run_folder + "\n");
  ChildProcess child;
  int status = -1;
  bool ran = child.Start(probe_run, error) && child.Wait(kProbeLimitMs, &status);
  if (!ran && error->empty()) *error = "the probe run did not end in time";
  if (ran && status != 0) {
    ran = false;
    *error = "the probe run ended with status " + std::to_string(status) + " (see " +
             probe_run.output_file + ")";
  }
  if (child.running()) child.Stop(2000);
  int64_t longest_fast_us = 0;
  if (ran && !LongestCycle(platform::JoinPath(run_folder, kProbeRecord), &longest_fast_us,
                           &probe->cycles)) {
    ran = false;
    *error = "the probe run recorded no cycle (see " + probe_run.output_file + ")";
  }
  if (!ran) return false;  // the folder stays for a look
  // The record is in fast-clock time: 400,000 us at x10 are 40,000 us of real time.
  probe->longest_real_us = longest_fast_us / kProbeSpeed;
  const int period_ms = options.has_period ? options.period_ms : kDefaultPeriodMs;
  probe->speed = SpeedForCycleCost(period_ms, probe->longest_real_us);
  std::error_code ignored;
  // With the error code given, a folder that cannot be deleted does not fail a probe that
  // succeeded.
  std::filesystem::remove_all(folder, ignored);
  char cost[32];
  std::snprintf(cost, sizeof cost, "%.1f", static_cast<double>(probe->longest_real_us) / 1000.0);
  out("vexa-simulator: --speed auto: the longest cycle took " + std::string(cost) +
      " ms of real time; running at x" + std::to_string(probe->speed) + "\n");
  return true;
}

}  // namespace sim
