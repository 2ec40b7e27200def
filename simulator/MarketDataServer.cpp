/*
 * Runs the market-data server as a child process and learns its port from its own output. Start
 * launches it, then reads lines until the listening line supplies the port that completes
 * address_. Lines read there and in Drain gather in console_, which Stop writes to the console
 * file after ending the process. stopped_ makes Stop a one-time step, so the destructor can follow
 * an explicit Stop.
 */
#include "MarketDataServer.h"

#include "FastClock.h"
#include "os/RunFiles.h"
#include "platform/clock.h"

namespace sim {

const char kTuxedoPasswordVariable[] = "VEXA_SIM_TUXEDO_PASSWORD";

namespace {

const char kLoopbackAddress[] = "127.0.0.1";
// The line the server prints once it listens: this text, then HOST:PORT.
const char kListeningPrefix[] = "vexa-mdserver listening on ";
// Real time; on a fast clock these count the speed times as long.
constexpr int kStartTimeoutMs = 15000;
constexpr int kStopGraceMs = 5000;
constexpr int kReadSliceMs = 100;

// Start passes an empty text when no listening line came, and that is refused here.
bool IsPort(const std::string& text) {
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

MarketDataServer::~MarketDataServer() {
  if (!stopped_ && process_.pid() > 0) Stop();
}

bool MarketDataServer::Start(const std::string& program, const std::string& instruments,
                             std::uint64_t seed, const std::string& password,
                             const std::string& console_file, std::string* error) {
  console_file_ = console_file;
  ChildSpec launch;
  launch.argv = {program, "--host", kLoopbackAddress, "--port", "0"};
  if (quote_database_.empty()) {
    launch.argv.insert(launch.argv.end(),
                       {"--instruments", instruments, "--seed", std::to_string(seed)});
  } else {
    launch.argv.insert(launch.argv.end(), {"--database", quote_database_});
  }
  launch.argv.insert(launch.argv.end(),
                     {"--password-env", kTuxedoPasswordVariable, "--exit-on-stdin-eof"});
  launch.environment = {{kTuxedoPasswordVariable, password}};
  launch.capture_output = true;
  // With --exit-on-stdin-eof the server ends once this pipe closes, even if the simulator dies
  // without calling Stop.
  launch.stdin_pipe = true;
  if (!process_.Start(launch, error)) return false;
  const int64_t deadline =
      platform::CurrentClock()->NowMicros() / 1000 + OnRunClock(kStartTimeoutMs);
  std::string port;
  while (platform::CurrentClock()->NowMicros() / 1000 < deadline) {
    std::string line;
    // Exit is checked only when no line came, so what an ended server left in the pipe is still
    // read.
    if (process_.ReadLine(kReadSliceMs, &line)) {
      console_ += line + "\n";
      if (line.compare(0, sizeof kListeningPrefix - 1, kListeningPrefix) == 0) {
        port = line.substr(line.rfind(':') + 1);
        break;
      }
    } else if (process_.Exited(nullptr)) {
      break;
    }
  }
  if (!IsPort(port)) {
    Stop();
    *error = "the market-data server did not start listening (see " + console_file_ + ")";
    return false;
  }
  address_ = std::string(kLoopbackAddress) + ":" + port;
  return true;
}

bool MarketDataServer::Ended() { return process_.Exited(nullptr); }

void MarketDataServer::Drain() {
  std::string line;
  while (process_.ReadLine(0, &line)) console_ += line + "\n";
}

void MarketDataServer::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // Stopping comes before draining, so that the lines printed while the server ends are kept too.
  process_.Stop(static_cast<int>(OnRunClock(kStopGraceMs)));
  Drain();
  std::string ignored;
  if (!console_file_.empty()) WritePrivateFile(console_file_, console_, &ignored);
}

}  // namespace sim
