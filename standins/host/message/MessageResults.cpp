#include "message/MessageResults.h"

namespace host {

const char* MessageResultText(int result) {
  switch (result) {
    case kMessageOk: return "ok";
    case kMessageNotStarted: return "used before StartRequest";
    case kMessageFinished: return "used after FinishRequest";
    case kMessageNoColumns: return "value put into a dataset without columns";
    case kMessageNullName: return "null name or text";
    case kMessageBadColumnType: return "column type is not 'S', 'I' or 'D'";
    case kMessageColumnsClosed: return "column declared after values were put";
    case kMessageDuplicateColumn: return "column declared twice";
    case kMessageTypeMismatch: return "value type differs from its column's type";
    case kMessageForeignBuffer: return "ReleaseBuffer with a pointer TakeBuffer did not hand out";
    case kMessageNoReply: return "OpenReply on a message holding no reply";
    case kMessagePastEnd: return "read or moved past the last row";
    case kMessageReservedSlot: return "reserved slot called";
    case kMessageIncompleteRow: return "request finished with an incomplete last row";
    case kMessageBufferNeverTaken:
      return "destroyed without its buffer taken and released (TakeBuffer, ReleaseBuffer)";
    case kMessageBufferNotReleased:
      return "destroyed with the buffer TakeBuffer handed out not released (ReleaseBuffer)";
  }
  return "unknown result";
}

}  // namespace host
