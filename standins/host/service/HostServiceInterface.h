// The host's service interface: the object handed to the plug-in's OnLoad.
// It creates message objects, keeps the ledger of those handed out and
// destroyed, and routes InvokeService by function number to the
// ServiceRegistry.  Bad use (null or foreign message pointers, a request
// that was never started, a kind other than 2) is reported to the
// MisuseReport and answered with a non-zero result.
#ifndef STANDINS_HOST_SERVICE_HOSTSERVICEINTERFACE_H_
#define STANDINS_HOST_SERVICE_HOSTSERVICEINTERFACE_H_

#include <map>
#include <memory>
#include <vector>

#include "hostapi/IServiceInterface.h"
#include "message/HostMessage.h"
#include "message/MisuseReport.h"
#include "platform/mutex.h"
#include "service/ServiceRegistry.h"

namespace host {

class HostServiceInterface final : public hostapi::IServiceInterface,
                                   public MessageOwner {
 public:
  // `registry` and `misuse` are not owned and outlive the interface.
  HostServiceInterface(ServiceRegistry* registry, MisuseReport* misuse);
  HostServiceInterface(const HostServiceInterface&) = delete;
  HostServiceInterface& operator=(const HostServiceInterface&) = delete;
  // Frees the messages the plug-in left behind.
  ~HostServiceInterface() override;

  int InvokeService(hostapi::IMessage* request, hostapi::IMessage* reply,
                    int function, int timeoutMs) override;
  hostapi::IMessage* NewMessage(int kind) override;
  void reserved1() override;

  void DestroyMessage(HostMessage* message) override;

  // The ledger: messages handed out, destroyed, and the serial numbers of
  // those still alive (in creation order).
  int created() const;
  int destroyed() const;
  std::vector<int> LeftoverMessages() const;

 private:
  // The live message behind `message`, or null when it is not one of ours.
  HostMessage* FindLive(hostapi::IMessage* message) const;

  ServiceRegistry* const registry_;
  MisuseReport* const misuse_;
  mutable platform::Mutex mutex_;
  std::map<const hostapi::IMessage*, std::unique_ptr<HostMessage>> live_;
  int created_ = 0;
  int destroyed_ = 0;
};

}  // namespace host

#endif  // STANDINS_HOST_SERVICE_HOSTSERVICEINTERFACE_H_
