#include "service/HostServiceInterface.h"

#include <algorithm>
#include <string>
#include <utility>

#include "message/MessageResults.h"
#include "service/CallingScheme.h"
#include "service/HostResults.h"

namespace host {

HostServiceInterface::HostServiceInterface(ServiceRegistry* registry,
                                           MisuseReport* misuse)
    : registry_(registry), misuse_(misuse) {}

HostServiceInterface::~HostServiceInterface() = default;

// Compares the pointer's address without following it, so null and foreign pointers simply give
// null.
HostMessage* HostServiceInterface::FindLive(hostapi::IMessage* message) const {
  platform::MutexLock lock(&mutex_);
  auto found = live_.find(message);
  return found != live_.end() ? found->second.get() : nullptr;
}

int HostServiceInterface::InvokeService(hostapi::IMessage* request,
                                        hostapi::IMessage* reply, int function,
                                        int timeoutMs) {
  const std::string operation = "InvokeService(" + std::to_string(function) + ")";
  HostMessage* request_message = FindLive(request);
  HostMessage* reply_message = FindLive(reply);
  if (request_message == nullptr || reply_message == nullptr) {
    misuse_->Report(operation, request_message == nullptr
                                   ? "request is null or not a live message"
                                   : "reply is null or not a live message");
    return kHostBadMessage;
  }
  if (!request_message->holds_request()) {
    misuse_->Report(operation, "request was never started (StartRequest)");
  } else if (!request_message->request_finished()) {
    misuse_->Report(operation, "request was not finished (FinishRequest)");
  }
  ServiceCall call;
  call.function = function;
  call.timeout_ms = timeoutMs;
  call.scheme_id = CallingScheme();
  // The request is copied first: request and reply may be one object.
  Packet request_packet = request_message->request();
  PacketWriter answer;
  int result = registry_->Call(call, request_packet, &answer);
  // After a failure the reply holds nothing, so a stale answer is never read.
  reply_message->SetReply(result == kHostOk ? answer.TakePacket() : Packet());
  return result;
}

hostapi::IMessage* HostServiceInterface::NewMessage(int kind) {
  if (kind != hostapi::kPluginMessageKind) {
    misuse_->Report("NewMessage(" + std::to_string(kind) + ")",
                    "kind is not 2; a plain message is made all the same");
  }
  platform::MutexLock lock(&mutex_);
  // Counted before the message is built, so serials start at 1 and the newest serial equals
  // created_.
  ++created_;
  auto message = std::make_unique<HostMessage>(this, misuse_, created_);
  HostMessage* raw = message.get();
  // The key is the IMessage address, the same pointer that is returned, so later lookups match it.
  live_.emplace(static_cast<const hostapi::IMessage*>(raw), std::move(message));
  return raw;
}

void HostServiceInterface::reserved1() {
  misuse_->Report("service interface slot 1", MessageResultText(kMessageReservedSlot));
}

void HostServiceInterface::DestroyMessage(HostMessage* message) {
  std::unique_ptr<HostMessage> doomed;
  {
    platform::MutexLock lock(&mutex_);
    auto found = live_.find(message);
    // A message that is not in the map is ignored, and destroyed_ counts only real removals. Hence
    // created_ minus destroyed_ equals the size of live_.
    if (found == live_.end()) return;
    // Ownership moves out before the erase, which would otherwise run the message's destructor
    // under the lock.
    doomed = std::move(found->second);
    live_.erase(found);
    ++destroyed_;
  }
  // Freed outside the lock; `doomed` goes out of scope here.
}

int HostServiceInterface::created() const {
  platform::MutexLock lock(&mutex_);
  return created_;
}

int HostServiceInterface::destroyed() const {
  platform::MutexLock lock(&mutex_);
  return destroyed_;
}

std::vector<int> HostServiceInterface::LeftoverMessages() const {
  platform::MutexLock lock(&mutex_);
  std::vector<int> serials;
  for (const auto& entry : live_) serials.push_back(entry.second->serial());
  // The map is ordered by address, so the serials are sorted to get creation order.
  std::sort(serials.begin(), serials.end());
  return serials;
}

}  // namespace host
