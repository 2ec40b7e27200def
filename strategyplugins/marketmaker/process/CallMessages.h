// The request and the reply holder of one order or cancel call, asked for
// together and released together, the request first, on every path.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_CALLMESSAGES_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_CALLMESSAGES_H_

#include "hostapi/IMessage.h"
#include "hostapi/IServiceInterface.h"

class CallMessages {
 public:
  // Asks `service` for the request, then the reply holder; a null service
  // gives neither.
  explicit CallMessages(hostapi::IServiceInterface* service);
  // Release().
  ~CallMessages();
  CallMessages(const CallMessages&) = delete;
  CallMessages& operator=(const CallMessages&) = delete;

  // True when the host gave both objects.
  bool ok() const { return request_ != nullptr && reply_ != nullptr; }
  // Null when the host gave none, or after Release.
  hostapi::IMessage* request() const { return request_; }
  hostapi::IMessage* reply() const { return reply_; }

  // Releases the request, then the reply (TakeBuffer, ReleaseBuffer,
  // Destroy; a null one is skipped).  Later calls do nothing.
  void Release();

 private:
  hostapi::IMessage* request_;
  hostapi::IMessage* reply_;
};

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_CALLMESSAGES_H_
