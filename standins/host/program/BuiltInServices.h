// The back-end services the host program offers.  A new service (orders,
// cancels, pricing ...) is added here, under its function number; the
// host's core does not change.
#ifndef STANDINS_HOST_PROGRAM_BUILTINSERVICES_H_
#define STANDINS_HOST_PROGRAM_BUILTINSERVICES_H_

#include "config/HostConfig.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace host {

// Registers the built-in services and the configuration's faults.
// `tasks` outlives the registry.
void RegisterBuiltInServices(const HostConfig& config, const TaskTable* tasks,
                             ServiceRegistry* registry);

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_BUILTINSERVICES_H_
