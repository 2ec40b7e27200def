// A host message object: a request the plug-in builds, or the holder of a
// reply.  A request holds datasets in order: StartRequest begins the first,
// StartDataset each further one.  A dataset has declared columns (name,
// type 'S' text, 'I' integer or 'D' double, width, scale) and rows; values
// are put in declaration order and the value after a row's last column
// begins the next row.
//
// The layout of the table of virtual functions is part of the binary
// contract with the host: pure virtual functions only, no data members, no
// virtual destructor, single inheritance, and the slots in exactly this
// order (first slot 0).  Do not add, remove or reorder anything.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_IMESSAGE_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_IMESSAGE_H_

#include "hostapi/IReplyReader.h"

namespace hostapi {

class IMessage {
 public:
  virtual void reserved0() = 0;
  virtual void reserved1() = 0;
  // Slot 2.  Frees the object; it must not be used afterwards.
  virtual int Destroy() = 0;
  virtual void reserved3() = 0;
  // Slot 4.  Starts a request and its first dataset.
  virtual int StartRequest() = 0;
  // Slot 5.  Starts a further dataset of the request.
  virtual int StartDataset(const char* name, int code) = 0;
  // Slot 6.  Declares the next column of the current dataset.
  virtual int DeclareColumn(const char* name, char type, int width, int scale) = 0;
  // Slots 7 to 9.  Append the value of the next declared column.
  virtual int PutText(const char* value) = 0;
  virtual int PutInteger(int value) = 0;
  virtual int PutDouble(double value) = 0;
  virtual void reserved10() = 0;
  virtual void reserved11() = 0;
  // Slot 12.  Closes the request.
  virtual int FinishRequest() = 0;
  // Slot 13.  The packed buffer of the object; give it back with
  // ReleaseBuffer.
  virtual void* TakeBuffer() = 0;
  virtual void reserved14() = 0;
  virtual void reserved15() = 0;
  virtual void reserved16() = 0;
  virtual void reserved17() = 0;
  // Slot 18.  A reader over the reply this object holds, on its first row.
  // The message owns the reader.
  virtual IReplyReader* OpenReply() = 0;
  // Slot 19.  Releases the buffer returned by TakeBuffer.
  virtual int ReleaseBuffer(void* buffer) = 0;

 protected:
  // Freed with Destroy, never deleted through this interface.
  ~IMessage() = default;
};

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_IMESSAGE_H_
