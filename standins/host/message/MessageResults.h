// Results of the operations on a message's content (0 is success).  Each
// failure leaves the content as it was.
#ifndef STANDINS_HOST_MESSAGE_MESSAGERESULTS_H_
#define STANDINS_HOST_MESSAGE_MESSAGERESULTS_H_

namespace host {

constexpr int kMessageOk = 0;
constexpr int kMessageNotStarted = -801;      // no StartRequest yet
constexpr int kMessageFinished = -802;        // FinishRequest was called already
constexpr int kMessageNoColumns = -803;       // a value for a dataset without columns
constexpr int kMessageNullName = -804;        // a null name or text
constexpr int kMessageBadColumnType = -805;   // a type other than 'S', 'I', 'D'
constexpr int kMessageColumnsClosed = -806;   // a column declared after values
constexpr int kMessageDuplicateColumn = -807; // a column name declared twice
constexpr int kMessageTypeMismatch = -808;    // a value of another type than its column
constexpr int kMessageForeignBuffer = -809;   // ReleaseBuffer of a pointer not handed out
constexpr int kMessageNoReply = -810;         // OpenReply on a message holding nothing
constexpr int kMessagePastEnd = -811;         // reading or moving past the last row
constexpr int kMessageReservedSlot = -812;    // a reserved slot was called
constexpr int kMessageIncompleteRow = -813;   // FinishRequest with a short last row
constexpr int kMessageBufferNeverTaken = -814;   // Destroy before TakeBuffer and ReleaseBuffer
constexpr int kMessageBufferNotReleased = -815;  // Destroy with the taken buffer not released

// A short English description of a result, for reports.
const char* MessageResultText(int result);

}  // namespace host

#endif  // STANDINS_HOST_MESSAGE_MESSAGERESULTS_H_
