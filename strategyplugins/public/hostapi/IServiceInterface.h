// The host's service interface: the object the host hands to OnLoad.  It
// creates message objects and runs synchronous calls of back-end services.
//
// The layout of the table of virtual functions is part of the binary
// contract with the host: pure virtual functions only, no data members, no
// virtual destructor, single inheritance, and the slots in exactly this
// order (first slot 0).  Do not add, remove or reorder anything.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_ISERVICEINTERFACE_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_ISERVICEINTERFACE_H_

#include "hostapi/IMessage.h"

namespace hostapi {

// The kind of message a plug-in asks NewMessage for.
constexpr int kPluginMessageKind = 2;

class IServiceInterface {
 public:
  // Slot 0.  Calls the back-end service `function` with `request`.  Returns
  // 0 when `reply` now holds the answer; any other value is a failure and
  // nothing of the reply is to be read.
  virtual int InvokeService(IMessage* request, IMessage* reply, int function,
                            int timeoutMs) = 0;
  virtual void reserved1() = 0;
  // Slot 2.  A new, empty message object (kind: kPluginMessageKind).
  virtual IMessage* NewMessage(int kind) = 0;

 protected:
  // The host owns its service interface.
  ~IServiceInterface() = default;
};

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_ISERVICEINTERFACE_H_
