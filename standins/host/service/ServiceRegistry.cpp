/*
 * Counts each call under its function number, lets a matching injected fault answer it, and only
 * then passes it to the registered service. One mutex guards services, faults and counters, and
 * Call holds it until the service's Handle returns, so a slow service also holds up Register and
 * Has.
 */
#include "service/ServiceRegistry.h"

#include <utility>

#include "service/HostResults.h"

namespace host {

bool ServiceRegistry::Register(int function, std::unique_ptr<BackendService> service) {
  if (service == nullptr) return false;
  platform::MutexLock lock(&mutex_);
  return services_.emplace(function, std::move(service)).second;
}

bool ServiceRegistry::Has(int function) const {
  platform::MutexLock lock(&mutex_);
  return services_.count(function) != 0;
}

bool ServiceRegistry::InjectFault(int function, int call, int result) {
  if (result == 0 || call < 0) return false;
  platform::MutexLock lock(&mutex_);
  faults_.emplace(function, Fault{call, result});
  return true;
}

int ServiceRegistry::Call(const ServiceCall& call, const Packet& request,
                          PacketWriter* reply) {
  platform::MutexLock lock(&mutex_);
  // A new counter starts at 0, so the first call is number 1. Calls answered by a fault or without
  // a service count too.
  int number = ++calls_[call.function];
  auto range = faults_.equal_range(call.function);
  for (auto fault = range.first; fault != range.second; ++fault) {
    // Faults injected earlier win: with {0, -5} before {2, -7}, call 2 returns -5.
    if (fault->second.call == 0 || fault->second.call == number) return fault->second.result;
  }
  auto found = services_.find(call.function);
  if (found == services_.end()) return kHostUnknownFunction;
  return found->second->Handle(call, request, reply);
}

}  // namespace host
