// The back-end services of the host by function number.  Services are
// registered before the plug-in is loaded and stay for the registry's
// lifetime; calls are made one at a time.
#ifndef STANDINS_HOST_SERVICE_SERVICEREGISTRY_H_
#define STANDINS_HOST_SERVICE_SERVICEREGISTRY_H_

#include <map>
#include <memory>

#include "platform/mutex.h"
#include "service/BackendService.h"

namespace host {

class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  // Registers `service` under `function`.  Returns false (and drops the
  // service) when the number is taken or the service is null.
  bool Register(int function, std::unique_ptr<BackendService> service);

  // True when a service is registered under `function`.
  bool Has(int function) const;

  // Makes call number `call` (counted from 1 per function; 0 = every call)
  // of `function` fail with `result` before it reaches the service.
  // Returns false for a zero result or a negative call number.
  bool InjectFault(int function, int call, int result);

  // Runs the service of `call.function`.  Returns the result of an injected
  // fault, kHostUnknownFunction when there is no service, otherwise the
  // service's result.
  int Call(const ServiceCall& call, const Packet& request, PacketWriter* reply);

 private:
  struct Fault {
    int call;
    int result;
  };

  mutable platform::Mutex mutex_;
  std::map<int, std::unique_ptr<BackendService>> services_;
  std::multimap<int, Fault> faults_;
  std::map<int, int> calls_;  // calls made so far, by function
};

}  // namespace host

#endif  // STANDINS_HOST_SERVICE_SERVICEREGISTRY_H_
