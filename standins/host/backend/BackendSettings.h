// What the order and cancel services need from the host's configuration
// ([host] database, warning_notional).
#ifndef STANDINS_HOST_BACKEND_BACKENDSETTINGS_H_
#define STANDINS_HOST_BACKEND_BACKENDSETTINGS_H_

#include <string>

namespace host {

struct BackendSettings {
  // Path of the SQLite trading database; empty: not configured, every call
  // is refused with kBackendNotConfigured.
  std::string database;
  // An order leg whose price x amount x contract multiple exceeds this
  // notional is accepted with the warning flag; 0 or less: no warnings.
  double warning_notional = 0.0;
};

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_BACKENDSETTINGS_H_
