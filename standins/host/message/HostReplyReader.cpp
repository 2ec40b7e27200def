/*
 * Walks the first dataset of a packet with a single row index. Reset supplies the packet and
 * rewinds; the typed reads then go through Locate, which reports and refuses a null name or a
 * position past the end. The reader shares ownership of the packet, so the rows stay alive while
 * it points at them.
 */
#include "message/HostReplyReader.h"

#include <utility>

#include "message/MessageResults.h"

namespace host {
namespace {

const Packet& EmptyPacket() {
  static const Packet packet;
  return packet;
}

}  // namespace

HostReplyReader::HostReplyReader(MisuseReport* misuse) : misuse_(misuse) {}

void HostReplyReader::Reset(std::shared_ptr<const Packet> packet) {
  packet_ = std::move(packet);
  row_ = 0;
  text_.clear();
}

bool HostReplyReader::Locate(const char* operation, const char* column,
                             const Row** row, int* index) {
  // The name is tested first because the report for a read past the end includes it.
  if (column == nullptr) {
    misuse_->Report(operation, MessageResultText(kMessageNullName));
    return false;
  }
  // AtEnd is also true without a packet or dataset, so past this point front() and the row exist.
  if (AtEnd()) {
    misuse_->Report(std::string(operation) + "(\"" + column + "\")",
                    MessageResultText(kMessagePastEnd));
    return false;
  }
  const Dataset& dataset = packet_->datasets.front();
  *row = &dataset.rows[row_];
  *index = dataset.FindColumn(column);
  // An unknown column still counts as located, with a negative index, so it is not reported and
  // the conversion supplies the default.
  return true;
}

const char* HostReplyReader::ReadText(const char* column) {
  const Row* row = nullptr;
  int index = -1;
  if (Locate("ReadText", column, &row, &index)) {
    // The text is kept in the member, so the returned pointer holds only until the next ReadText
    // or Reset.
    text_ = ValueAsText(packet_->datasets.front(), *row, index);
  } else {
    text_.clear();
  }
  return text_.c_str();
}

double HostReplyReader::ReadDouble(const char* column) {
  const Row* row = nullptr;
  int index = -1;
  if (!Locate("ReadDouble", column, &row, &index)) return 0.0;
  return ValueAsDouble(*row, index);
}

int HostReplyReader::ReadInteger(const char* column) {
  const Row* row = nullptr;
  int index = -1;
  if (!Locate("ReadInteger", column, &row, &index)) return 0;
  return ValueAsInteger(*row, index);
}

int HostReplyReader::NextRow() {
  if (AtEnd()) {
    misuse_->Report("NextRow", MessageResultText(kMessagePastEnd));
    return kMessagePastEnd;
  }
  // Stepping off the last row is allowed: with two rows the index goes 0, 1, 2, and only a further
  // call is reported.
  ++row_;
  return kMessageOk;
}

int HostReplyReader::AtEnd() {
  if (packet_ == nullptr || packet_->datasets.empty()) return 1;
  return row_ >= packet_->datasets.front().rows.size() ? 1 : 0;
}

int HostReplyReader::SelectColumn(const char* column) {
  if (column == nullptr) {
    misuse_->Report("SelectColumn", MessageResultText(kMessageNullName));
    return 0;
  }
  const Packet& packet = packet_ != nullptr ? *packet_ : EmptyPacket();
  // Only the columns matter here, so a dataset with no rows can still answer 1.
  if (packet.datasets.empty()) return 0;
  return packet.datasets.front().FindColumn(column) >= 0 ? 1 : 0;
}

void HostReplyReader::ReportReserved(int slot) {
  misuse_->Report("reply reader slot " + std::to_string(slot),
                  MessageResultText(kMessageReservedSlot));
}

}  // namespace host
