#include "program/BuiltInServices.h"

#include <memory>

#include "hostapi/HostFunctions.h"
#include "identity/ComputerIdentityService.h"
#include "identity/MachineIdentity.h"

namespace host {

void RegisterBuiltInServices(const HostConfig& config, const TaskTable* tasks,
                             ServiceRegistry* registry) {
  MachineIdentity identity = ReadMachineIdentity();
  if (config.identity.has_ip) identity.ip = config.identity.ip;
  if (config.identity.has_mac) identity.mac = config.identity.mac;
  if (config.identity.has_harddisk) identity.harddisk = config.identity.harddisk;
  registry->Register(hostapi::kFunctionComputerIdentity,
                     std::make_unique<ComputerIdentityService>(tasks, identity));
  for (const FaultConfig& fault : config.faults) {
    registry->InjectFault(fault.function, fault.call, fault.result);
  }
}

}  // namespace host
