/*
 * Builds the command that puts the simulator on a fast clock and, within such a run, tells how
 * fast that clock is. The speed travels in an environment variable, is read at first use and then
 * kept until RefreshRunClockSpeed reads it again.
 */
#include "FastClock.h"

#include <cstdlib>
#include <limits>

#include "SimOptions.h"

namespace sim {

const char kFastClockVariable[] = "VEXA_SIM_FAST_CLOCK";
const char kFaketimeProgram[] = "faketime";
const char kNoFastClockUnderWine[] =
    "--speed is not available for the Windows target: libfaketime cannot speed up Wine "
    "(the 32-bit Windows programs do not load the 64-bit library and keep real time; with "
    "the 32-bit library preloaded as well, Wine hangs at start), so the host under Wine would "
    "run on another clock than the market and the server";

namespace {

int ReadSpeed() {
  const char* value = std::getenv(kFastClockVariable);
  if (value == nullptr) return 1;
  char* end = nullptr;
  const long speed = std::strtol(value, &end, 10);
  // Text after the number, as in "10x", or a value out of range means real time.
  if (end == value || *end != '\0' || speed < 1 || speed > kMaxSpeed) return 1;
  return static_cast<int>(speed);
}

int& Speed() {
  static int speed = ReadSpeed();
  return speed;
}

}  // namespace

std::string FakeTimeFormat(int speed, int64_t offset_seconds) {
  // A negative number brings its own sign: -3600 at speed 10 gives "-3600 x10".
  return (offset_seconds < 0 ? "" : "+") + std::to_string(offset_seconds) + " x" +
         std::to_string(speed);
}

std::vector<std::string> FastClockCommand(const std::string& faketime,
                                          const std::string& fake_time, const std::string& self,
                                          const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {faketime, "-m", "-f", fake_time, self};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

int RunClockSpeed() { return Speed(); }

void RefreshRunClockSpeed() { Speed() = ReadSpeed(); }

int64_t OnRunClock(int64_t real_ms) {
  const int64_t speed = RunClockSpeed();
  // Tested before multiplying, because the product could overflow; a wait too long to count
  // becomes the largest value instead.
  if (real_ms > std::numeric_limits<int64_t>::max() / speed) {
    return std::numeric_limits<int64_t>::max();
  }
  return real_ms * speed;
}

}  // namespace sim
