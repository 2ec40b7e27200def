/*
 * Opens a host reply on its first row and copies column texts out of it, turning whatever is
 * missing into null or "".
 */
#include "process/ReplyReading.h"

hostapi::IReplyReader* OpenReplyRow(hostapi::IMessage* reply) {
  if (reply == nullptr) return nullptr;
  hostapi::IReplyReader* reader = reply->OpenReply();
  if (reader == nullptr || reader->AtEnd() != 0) return nullptr;
  return reader;
}

std::string ReadReplyText(hostapi::IReplyReader* reader, const char* column) {
  const char* text = reader->ReadText(column);
  return text != nullptr ? std::string(text) : std::string();
}
