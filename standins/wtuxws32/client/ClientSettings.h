// Settings of the client: the Tuxedo environment that tuxputenv fills, read
// before the process environment.
//   WSNADDR                  "//host:port" of the workstation listener
//                            (required)
//   WTUX_CONNECT_TIMEOUT_MS  time-out of a tpinit in milliseconds: the TCP
//                            connection and the password exchange together
//                            (default 1000; 1 to 600000)
//   WTUX_TIMEOUT_MS          time-out of a call in milliseconds (default
//                            3000; 1 to 600000)
#ifndef STANDINS_WTUXWS32_CLIENT_CLIENTSETTINGS_H_
#define STANDINS_WTUXWS32_CLIENT_CLIENTSETTINGS_H_

#include <string>

namespace wtuxclient {

extern const char kAddressSetting[];
extern const char kTimeoutSetting[];
extern const char kConnectTimeoutSetting[];
constexpr int kDefaultTimeoutMs = 3000;
constexpr int kDefaultConnectTimeoutMs = 1000;
constexpr int kMaxTimeoutMs = 600000;

// Stores "NAME=value" in the Tuxedo environment of the process.  Returns 0,
// or -1 when the text is null or has no name before its '='.
int PutTuxedoEnvironment(const char* assignment);

// The value of `name`: from the Tuxedo environment, else from the process
// environment.  Returns false when it is in neither.
bool ReadSetting(const char* name, std::string* value);

// Splits "//host:port" (the leading "//" optional).  Returns false when the
// host is empty or the port is not a number from 1 to 65535.
bool ParseListenerAddress(const std::string& text, std::string* host, int* port);

// The call time-out: WTUX_TIMEOUT_MS when it is a number in range,
// otherwise kDefaultTimeoutMs.
int TimeoutMilliseconds();

// The time-out of a join: WTUX_CONNECT_TIMEOUT_MS when it is a number in
// range, otherwise kDefaultConnectTimeoutMs.
int ConnectTimeoutMilliseconds();

}  // namespace wtuxclient

#endif  // STANDINS_WTUXWS32_CLIENT_CLIENTSETTINGS_H_
