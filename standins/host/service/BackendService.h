// A back-end service of the host, registered under a function number.  The
// host program registers its built-in services (BuiltInServices.h); tests
// and later stand-ins register their own in the same way.
#ifndef STANDINS_HOST_SERVICE_BACKENDSERVICE_H_
#define STANDINS_HOST_SERVICE_BACKENDSERVICE_H_

#include "message/Packet.h"
#include "message/PacketWriter.h"

namespace host {

// What the plug-in asked for besides the request itself.
struct ServiceCall {
  int function = 0;
  int timeout_ms = 0;
  // The scheme whose cycle made the call (CallingScheme.h); 0 when unknown.
  int scheme_id = 0;
};

class BackendService {
 public:
  virtual ~BackendService() = default;

  // Answers one call.  `request` holds the plug-in's datasets exactly as
  // they were put; the answer is written into `reply` (Begin, columns,
  // values).  Returns 0, or a non-zero failure code that the plug-in
  // receives from InvokeService.  Calls are serialized by the registry.
  virtual int Handle(const ServiceCall& call, const Packet& request,
                     PacketWriter* reply) = 0;
};

}  // namespace host

#endif  // STANDINS_HOST_SERVICE_BACKENDSERVICE_H_
