// The host's message object.  The plug-in fills it as a request
// (StartRequest, StartDataset, DeclareColumn, Put..., FinishRequest) or
// hands it to InvokeService as the holder of a reply, which it then reads
// through OpenReply.  Bad use is reported to the MisuseReport and never
// crashes the host: the offending call changes nothing and returns a
// non-zero result of MessageResults.h.  Destroy without the buffer taken and
// released first (the packed buffer of the desk's host would leak) is bad
// use too; the object is destroyed all the same.
#ifndef STANDINS_HOST_MESSAGE_HOSTMESSAGE_H_
#define STANDINS_HOST_MESSAGE_HOSTMESSAGE_H_

#include <memory>
#include <string>

#include "hostapi/IMessage.h"
#include "message/HostReplyReader.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "message/PacketWriter.h"

namespace host {

class HostMessage;

// Creates and frees message objects; Destroy hands the object back here.
class MessageOwner {
 public:
  virtual ~MessageOwner() = default;
  // Frees `message` (created by this owner).
  virtual void DestroyMessage(HostMessage* message) = 0;
};

class HostMessage final : public hostapi::IMessage {
 public:
  // `owner` and `misuse` are not owned and outlive the message.  `serial`
  // numbers the message in reports.
  HostMessage(MessageOwner* owner, MisuseReport* misuse, int serial);
  HostMessage(const HostMessage&) = delete;
  HostMessage& operator=(const HostMessage&) = delete;
  ~HostMessage() = default;

  int Destroy() override;
  int StartRequest() override;
  int StartDataset(const char* name, int code) override;
  int DeclareColumn(const char* name, char type, int width, int scale) override;
  int PutText(const char* value) override;
  int PutInteger(int value) override;
  int PutDouble(double value) override;
  int FinishRequest() override;
  void* TakeBuffer() override;
  hostapi::IReplyReader* OpenReply() override;
  int ReleaseBuffer(void* buffer) override;

  void reserved0() override { ReportReserved(0); }
  void reserved1() override { ReportReserved(1); }
  void reserved3() override { ReportReserved(3); }
  void reserved10() override { ReportReserved(10); }
  void reserved11() override { ReportReserved(11); }
  void reserved14() override { ReportReserved(14); }
  void reserved15() override { ReportReserved(15); }
  void reserved16() override { ReportReserved(16); }
  void reserved17() override { ReportReserved(17); }

  // Host side.
  // True once StartRequest has been called (the object holds a request).
  bool holds_request() const { return writer_.begun(); }
  bool request_finished() const { return writer_.finished(); }
  // The request built so far.
  const Packet& request() const { return writer_.packet(); }
  // Makes `reply` the content that OpenReply reads.
  void SetReply(Packet reply);
  int serial() const { return serial_; }

 private:
  // Reports a failed call and passes its result on.
  int Check(const std::string& operation, int result);
  void ReportReserved(int slot);

  MessageOwner* const owner_;
  MisuseReport* const misuse_;
  const int serial_;
  PacketWriter writer_;
  std::shared_ptr<const Packet> reply_;
  // One reader per message; OpenReply rewinds it.
  HostReplyReader reader_;
  // The packed text handed out by TakeBuffer, until ReleaseBuffer.
  std::unique_ptr<std::string> buffer_;
  // True once a buffer handed out by TakeBuffer came back through
  // ReleaseBuffer: a message is released by TakeBuffer, ReleaseBuffer with
  // that pointer, then Destroy, and Destroy reports any other order.
  bool buffer_released_ = false;
};

}  // namespace host

#endif  // STANDINS_HOST_MESSAGE_HOSTMESSAGE_H_
