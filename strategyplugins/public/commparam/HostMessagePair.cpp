/*
 * Both messages of a pair go back through one release routine that skips null, so a pair with only
 * one object is still cleaned up.
 */
#include "commparam/HostMessagePair.h"

void ReleaseHostMessage(hostapi::IMessage* message) {
  if (message == nullptr) return;
  void* buffer = message->TakeBuffer();
  message->ReleaseBuffer(buffer);
  message->Destroy();
}

HostMessagePair::HostMessagePair(hostapi::IServiceInterface* service)
    : request_(service->NewMessage(hostapi::kPluginMessageKind)),
      reply_(service->NewMessage(hostapi::kPluginMessageKind)) {}

HostMessagePair::~HostMessagePair() {
  ReleaseHostMessage(request_);
  ReleaseHostMessage(reply_);
}
