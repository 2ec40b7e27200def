// Registers the order and cancel services of the three exchanges.
#ifndef STANDINS_HOST_BACKEND_TRADINGSERVICES_H_
#define STANDINS_HOST_BACKEND_TRADINGSERVICES_H_

#include "backend/BackendSettings.h"
#include "service/ServiceRegistry.h"

namespace host {

// Registers 5000, 5018, 5050 (orders) and 5014, 5019, 5044 (cancels) with
// `settings`.  Returns false when a number was taken already.
bool RegisterTradingServices(const BackendSettings& settings, ServiceRegistry* registry);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_TRADINGSERVICES_H_
