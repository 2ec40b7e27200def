#include "message/HostMessage.h"

#include <utility>

#include "message/MessageResults.h"

namespace host {

HostMessage::HostMessage(MessageOwner* owner, MisuseReport* misuse, int serial)
    : owner_(owner), misuse_(misuse), serial_(serial), reader_(misuse) {}

int HostMessage::Check(const std::string& operation, int result) {
  if (result != kMessageOk) {
    misuse_->Report("message " + std::to_string(serial_) + " " + operation,
                    MessageResultText(result));
  }
  return result;
}

int HostMessage::Destroy() {
  if (buffer_ != nullptr) {
    Check("Destroy", kMessageBufferNotReleased);
  } else if (!buffer_released_) {
    Check("Destroy", kMessageBufferNeverTaken);
  }
  // The owner deletes this object: nothing of it may be touched after.
  MessageOwner* owner = owner_;
  owner->DestroyMessage(this);
  return kMessageOk;
}

int HostMessage::StartRequest() {
  // A reply left from an earlier call would hide the new request from OpenReply and TakeBuffer.
  reply_.reset();
  return Check("StartRequest", writer_.Begin());
}

int HostMessage::StartDataset(const char* name, int code) {
  return Check("StartDataset", writer_.StartDataset(name, code));
}

int HostMessage::DeclareColumn(const char* name, char type, int width, int scale) {
  std::string operation = "DeclareColumn";
  // std::string must not be built from null, so a null name is left out of the report text and
  // passed on for the writer to judge.
  if (name != nullptr) operation += "(\"" + std::string(name) + "\")";
  return Check(operation, writer_.DeclareColumn(name, type, width, scale));
}

int HostMessage::PutText(const char* value) {
  return Check("PutText", writer_.PutText(value));
}

int HostMessage::PutInteger(int value) {
  return Check("PutInteger", writer_.PutInteger(value));
}

int HostMessage::PutDouble(double value) {
  return Check("PutDouble", writer_.PutDouble(value));
}

int HostMessage::FinishRequest() {
  return Check("FinishRequest", writer_.Finish());
}

void* HostMessage::TakeBuffer() {
  // The content is packed once. Further calls return the same pointer, and later changes to the
  // message do not show until the buffer is released.
  if (buffer_ == nullptr) {
    const Packet& content = reply_ != nullptr ? *reply_ : writer_.packet();
    buffer_ = std::make_unique<std::string>(PackPacket(content));
  }
  return &(*buffer_)[0];
}

int HostMessage::ReleaseBuffer(void* buffer) {
  if (buffer_ == nullptr || buffer != static_cast<void*>(&(*buffer_)[0])) {
    return Check("ReleaseBuffer", kMessageForeignBuffer);
  }
  buffer_.reset();
  buffer_released_ = true;
  return kMessageOk;
}

hostapi::IReplyReader* HostMessage::OpenReply() {
  if (reply_ != nullptr) {
    reader_.Reset(reply_);
  } else if (writer_.begun()) {
    // A request read back: the reader sees what was put so far.
    reader_.Reset(std::make_shared<const Packet>(writer_.packet()));
  } else {
    Check("OpenReply", kMessageNoReply);
    // The caller still gets a reader, one that is at its end from the start, so it need not handle
    // null.
    reader_.Reset(nullptr);
  }
  return &reader_;
}

// A reader opened earlier keeps its share of the old packet and sees the new reply only after the
// next OpenReply.
void HostMessage::SetReply(Packet reply) {
  reply_ = std::make_shared<const Packet>(std::move(reply));
}

void HostMessage::ReportReserved(int slot) {
  Check("slot " + std::to_string(slot), kMessageReservedSlot);
}

}  // namespace host
