/*
 * Obtains the two messages of one call and gives them back; nulling each pointer lets the
 * destructor follow an explicit Release without releasing twice.
 */
#include "process/CallMessages.h"

#include "commparam/HostMessagePair.h"

CallMessages::CallMessages(hostapi::IServiceInterface* service)
    : request_(service != nullptr ? service->NewMessage(hostapi::kPluginMessageKind) : nullptr),
      reply_(service != nullptr ? service->NewMessage(hostapi::kPluginMessageKind) : nullptr) {}

CallMessages::~CallMessages() { Release(); }

void CallMessages::Release() {
  ReleaseHostMessage(request_);
  request_ = nullptr;
  ReleaseHostMessage(reply_);
  reply_ = nullptr;
}
