/*
 * Fills the service registry from the host's configuration: computer identity first, then pricing,
 * then the trading services, and last the configured faults. Pricing and trading both start from
 * the configuration's database path.
 */
#include "program/BuiltInServices.h"

#include <cstdio>
#include <memory>
#include <string>

#include "backend/BackendSettings.h"
#include "backend/TradingServices.h"
#include "hostapi/HostFunctions.h"
#include "identity/ComputerIdentityService.h"
#include "identity/MachineIdentity.h"
#include "pricing/PricingSettings.h"
#include "pricing/TheoreticalPriceService.h"

namespace host {

void RegisterBuiltInServices(const HostConfig& config, const TaskTable* tasks,
                             ServiceRegistry* registry) {
  MachineIdentity identity = ReadMachineIdentity();
  // The machine's own values are the base, and each configured field replaces just its
  // counterpart. The has_ flags decide, so a configured empty text still counts.
  if (config.identity.has_ip) identity.ip = config.identity.ip;
  if (config.identity.has_mac) identity.mac = config.identity.mac;
  if (config.identity.has_harddisk) identity.harddisk = config.identity.harddisk;
  registry->Register(hostapi::kFunctionComputerIdentity,
                     std::make_unique<ComputerIdentityService>(tasks, identity));
  // The host's trading database is the pricing service's too, unless
  // pricing.ini names another.
  PricingSettings pricing;
  // Being set as a default, this path also lets pricing run without a settings file.
  pricing.database = config.database;
  registry->Register(
      hostapi::kFunctionTheoreticalPrice,
      CreateTheoreticalPriceService(
          kPricingSettingsFile,
          [](const std::string& line) { std::fprintf(stderr, "vexa-host: %s\n", line.c_str()); },
          pricing));
  BackendSettings trading;
  trading.database = config.database;
  trading.warning_notional = config.warning_notional;
  RegisterTradingServices(trading, registry);
  for (const FaultConfig& fault : config.faults) {
    registry->InjectFault(fault.function, fault.call, fault.result);
  }
}

}  // namespace host
