#include "client/ClientSettings.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/environment.h"
#include "platform/mutex.h"

namespace wtuxclient {

const char kAddressSetting[] = "WSNADDR";
const char kTimeoutSetting[] = "WTUX_TIMEOUT_MS";
const char kConnectTimeoutSetting[] = "WTUX_CONNECT_TIMEOUT_MS";

namespace {

platform::Mutex* SettingsLock() {
  static platform::Mutex lock;
  return &lock;
}

std::map<std::string, std::string>* Settings() {
  static std::map<std::string, std::string> settings;
  return &settings;
}

// Parses a whole decimal number from `min` to `max`.
bool ParseNumber(const std::string& text, long min, long max, long* value) {
  // Nine digits stay below 2147483647, so strtol cannot overflow even a 32-bit long.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const long number = std::strtol(text.c_str(), nullptr, 10);
  if (number < min || number > max) return false;
  *value = number;
  return true;
}

// The milliseconds of the setting `name` when it is a number in range,
// otherwise `fallback`.
int MillisecondsSetting(const char* name, int fallback) {
  std::string text;
  long number = 0;
  if (ReadSetting(name, &text) && ParseNumber(text, 1, kMaxTimeoutMs, &number)) {
    return static_cast<int>(number);
  }
  return fallback;
}

}  // namespace

int PutTuxedoEnvironment(const char* assignment) {
  if (assignment == nullptr) return -1;
  const char* equals = std::strchr(assignment, '=');
  // The name ends at the first '=', so "A=B=C" sets A to "B=C". "A=" stores an empty value, which
  // still hides the environment's.
  if (equals == nullptr || equals == assignment) return -1;
  platform::MutexLock guard(SettingsLock());
  (*Settings())[std::string(assignment, equals)] = std::string(equals + 1);
  return 0;
}

bool ReadSetting(const char* name, std::string* value) {
  {
    // The inner block releases the lock before the environment is read.
    platform::MutexLock guard(SettingsLock());
    auto found = Settings()->find(name);
    if (found != Settings()->end()) {
      *value = found->second;
      return true;
    }
  }
  return platform::ReadEnvironmentVariable(name, value);
}

bool ParseListenerAddress(const std::string& text, std::string* host, int* port) {
  std::string rest = text.compare(0, 2, "//") == 0 ? text.substr(2) : text;
  // The last colon splits, so "//host:7001" gives "host" and 7001, and a host may itself contain
  // colons.
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  long number = 0;
  if (!ParseNumber(rest.substr(colon + 1), 1, 65535, &number)) return false;
  *host = rest.substr(0, colon);
  *port = static_cast<int>(number);
  return true;
}

int TimeoutMilliseconds() { return MillisecondsSetting(kTimeoutSetting, kDefaultTimeoutMs); }

int ConnectTimeoutMilliseconds() {
  return MillisecondsSetting(kConnectTimeoutSetting, kDefaultConnectTimeoutMs);
}

}  // namespace wtuxclient
