// Reading the one-row replies of the order and cancel services through the
// host's reply reader.  The reader's texts last only until its next call,
// so they are copied at once.
#ifndef STRATEGYPLUGINS_MARKETMAKER_PROCESS_REPLYREADING_H_
#define STRATEGYPLUGINS_MARKETMAKER_PROCESS_REPLYREADING_H_

#include <string>

#include "hostapi/IMessage.h"
#include "hostapi/IReplyReader.h"

// The reader over `reply`, on its first row; null when `reply` is null,
// the host gives no reader, or the reply has no row to read.
hostapi::IReplyReader* OpenReplyRow(hostapi::IMessage* reply);

// The text of `column` in the reader's current row, copied; "" when the
// reader gives none.  REQUIRES: reader.
std::string ReadReplyText(hostapi::IReplyReader* reader, const char* column);

#endif  // STRATEGYPLUGINS_MARKETMAKER_PROCESS_REPLYREADING_H_
