#include "message/PacketWriter.h"

#include <utility>

#include "message/MessageResults.h"

namespace host {

int PacketWriter::Begin() {
  packet_ = Packet();
  // DeclareColumn, PrepareValue and Store take datasets.back() without a check, so a begun packet
  // must hold at least one dataset.
  packet_.datasets.emplace_back();
  begun_ = true;
  finished_ = false;
  return kMessageOk;
}

int PacketWriter::StartDataset(const char* name, int code) {
  if (!begun_) return kMessageNotStarted;
  if (finished_) return kMessageFinished;
  if (name == nullptr) return kMessageNullName;
  Dataset dataset;
  dataset.name = name;
  dataset.code = code;
  packet_.datasets.push_back(std::move(dataset));
  return kMessageOk;
}

int PacketWriter::DeclareColumn(const char* name, char type, int width, int scale) {
  if (!begun_) return kMessageNotStarted;
  if (finished_) return kMessageFinished;
  if (name == nullptr) return kMessageNullName;
  if (type != 'S' && type != 'I' && type != 'D') return kMessageBadColumnType;
  Dataset& dataset = packet_.datasets.back();
  if (!dataset.rows.empty()) return kMessageColumnsClosed;
  if (dataset.FindColumn(name) >= 0) return kMessageDuplicateColumn;
  dataset.AddColumn(Column{name, type, width, scale});
  return kMessageOk;
}

int PacketWriter::PrepareValue(const Column** column) {
  if (!begun_) return kMessageNotStarted;
  if (finished_) return kMessageFinished;
  const Dataset& dataset = packet_.datasets.back();
  if (dataset.columns.empty()) return kMessageNoColumns;
  std::size_t index = 0;
  // With three columns and two values in the last row, the index is 2; a full last row leaves it
  // at 0, the first column of the next row.
  if (!dataset.rows.empty() && dataset.rows.back().size() < dataset.columns.size()) {
    index = dataset.rows.back().size();
  }
  *column = &dataset.columns[index];
  return kMessageOk;
}

void PacketWriter::Store(Value value) {
  Dataset& dataset = packet_.datasets.back();
  if (dataset.rows.empty() || dataset.rows.back().size() >= dataset.columns.size()) {
    dataset.rows.emplace_back();
    dataset.rows.back().reserve(dataset.columns.size());
  }
  dataset.rows.back().push_back(std::move(value));
}

int PacketWriter::PutText(const char* value) {
  const Column* column = nullptr;
  int result = PrepareValue(&column);
  if (result != kMessageOk) return result;
  // A null text is kept as "" so that the row's later values stay in their
  // columns.
  Store(std::string(value != nullptr ? value : ""));
  if (value == nullptr) return kMessageNullName;
  // The column pointer is still valid here because Store changes rows only, not the column list.
  return column->type == 'S' ? kMessageOk : kMessageTypeMismatch;
}

int PacketWriter::PutInteger(int value) {
  const Column* column = nullptr;
  int result = PrepareValue(&column);
  if (result != kMessageOk) return result;
  Store(value);
  return kMessageOk;
}

int PacketWriter::PutDouble(double value) {
  const Column* column = nullptr;
  int result = PrepareValue(&column);
  if (result != kMessageOk) return result;
  Store(value);
  return column->type == 'I' ? kMessageTypeMismatch : kMessageOk;
}

int PacketWriter::Finish() {
  if (!begun_) return kMessageNotStarted;
  if (finished_) return kMessageFinished;
  finished_ = true;
  // Earlier datasets are checked too, since StartDataset accepts a short row left behind. Only a
  // last row can be short, as Store opens a new one only after a full one.
  for (const Dataset& dataset : packet_.datasets) {
    if (!dataset.rows.empty() && dataset.rows.back().size() < dataset.columns.size()) {
      return kMessageIncompleteRow;
    }
  }
  return kMessageOk;
}

Packet PacketWriter::TakePacket() {
  Packet packet = std::move(packet_);
  packet_ = Packet();
  begun_ = false;
  finished_ = false;
  return packet;
}

}  // namespace host
