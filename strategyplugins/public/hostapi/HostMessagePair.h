// The two host message objects of one service call: the request and the
// holder of the reply, asked for together and released together, the
// request first, each the way the host requires (TakeBuffer, ReleaseBuffer
// with that pointer, Destroy), so no path of a call leaves a message
// behind.  The plug-in's one holder of such a pair.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTMESSAGEPAIR_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTMESSAGEPAIR_H_

#include "hostapi/IMessage.h"
#include "hostapi/IServiceInterface.h"

// Releases `message` (TakeBuffer, ReleaseBuffer with that pointer,
// Destroy).  A null message is skipped.
inline void ReleaseHostMessage(hostapi::IMessage* message) {
  if (message == nullptr) return;
  void* buffer = message->TakeBuffer();
  message->ReleaseBuffer(buffer);
  message->Destroy();
}

class HostMessagePair {
 public:
  // Asks `service` for the request and then the reply holder
  // (NewMessage(kPluginMessageKind)); a null service gives neither.
  explicit HostMessagePair(hostapi::IServiceInterface* service)
      : request_(service != nullptr ? service->NewMessage(hostapi::kPluginMessageKind) : nullptr),
        reply_(service != nullptr ? service->NewMessage(hostapi::kPluginMessageKind) : nullptr) {}
  // Release().
  ~HostMessagePair() { Release(); }
  HostMessagePair(const HostMessagePair&) = delete;
  HostMessagePair& operator=(const HostMessagePair&) = delete;

  // Either may be null when the host gave no object, or after Release.
  hostapi::IMessage* request() const { return request_; }
  hostapi::IMessage* reply() const { return reply_; }
  // True when the host gave both objects.
  bool ok() const { return request_ != nullptr && reply_ != nullptr; }

  // Releases the request, then the reply (a null one is skipped).  Later
  // calls do nothing.
  void Release() {
    ReleaseHostMessage(request_);
    request_ = nullptr;
    ReleaseHostMessage(reply_);
    reply_ = nullptr;
  }

 private:
  hostapi::IMessage* request_;
  hostapi::IMessage* reply_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_HOSTMESSAGEPAIR_H_
