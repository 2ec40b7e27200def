// Back-end service 3303: the identity of the host's computer.  The request
// names a scheme and task (hostapi/ComputerIdentityLayout.h); the answer is
// one text column holding <schematask ip=".." mac=".." harddisk=".."/>.  A
// request for a scheme or task the host has not started is refused.
#ifndef STANDINS_HOST_IDENTITY_COMPUTERIDENTITYSERVICE_H_
#define STANDINS_HOST_IDENTITY_COMPUTERIDENTITYSERVICE_H_

#include "identity/MachineIdentity.h"
#include "service/BackendService.h"
#include "tasks/TaskTable.h"

namespace host {

// The request has no in_param text, or it is not the expected document.
constexpr int kIdentityMalformedRequest = -920;
// The scheme id and task name name no task this host started.
constexpr int kIdentityUnknownTask = -921;

class ComputerIdentityService final : public BackendService {
 public:
  // `tasks` is not owned and outlives the service.
  ComputerIdentityService(const TaskTable* tasks, MachineIdentity identity);

  int Handle(const ServiceCall& call, const Packet& request,
             PacketWriter* reply) override;

 private:
  const TaskTable* const tasks_;
  const MachineIdentity identity_;
};

}  // namespace host

#endif  // STANDINS_HOST_IDENTITY_COMPUTERIDENTITYSERVICE_H_
