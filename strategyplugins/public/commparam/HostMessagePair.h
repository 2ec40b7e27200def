// The two host message objects of one service call: the request and the
// holder of the reply.  They are released when the pair goes out of scope,
// the request first, each the way the host requires (TakeBuffer,
// ReleaseBuffer with that pointer, Destroy), so no path of a call leaves a
// message behind.
#ifndef STRATEGYPLUGINS_PUBLIC_COMMPARAM_HOSTMESSAGEPAIR_H_
#define STRATEGYPLUGINS_PUBLIC_COMMPARAM_HOSTMESSAGEPAIR_H_

#include "hostapi/IMessage.h"
#include "hostapi/IServiceInterface.h"

// Releases `message` (TakeBuffer, ReleaseBuffer with that pointer,
// Destroy).  A null message is skipped.
void ReleaseHostMessage(hostapi::IMessage* message);

class HostMessagePair {
 public:
  // Asks `service` for the request and then the reply holder
  // (NewMessage(kPluginMessageKind)).  REQUIRES: service.
  explicit HostMessagePair(hostapi::IServiceInterface* service);
  // Releases the request, then the reply.
  ~HostMessagePair();
  HostMessagePair(const HostMessagePair&) = delete;
  HostMessagePair& operator=(const HostMessagePair&) = delete;

  // Either may be null when the host gave no object.
  hostapi::IMessage* request() const { return request_; }
  hostapi::IMessage* reply() const { return reply_; }
  // True when the host gave both objects.
  bool ok() const { return request_ != nullptr && reply_ != nullptr; }

 private:
  hostapi::IMessage* const request_;
  hostapi::IMessage* const reply_;
};

#endif  // STRATEGYPLUGINS_PUBLIC_COMMPARAM_HOSTMESSAGEPAIR_H_
