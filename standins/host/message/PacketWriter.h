// Builds a Packet the way a message is filled: Begin starts the first
// dataset, StartDataset each further one, columns are declared before the
// dataset's first value, and the value after a row's last column begins
// the next row.  Each call returns a result of MessageResults.h; a failed
// call changes nothing (except a null text, see PutText).  Used for the plug-in's requests and for the
// answers of back-end services.
#ifndef STANDINS_HOST_MESSAGE_PACKETWRITER_H_
#define STANDINS_HOST_MESSAGE_PACKETWRITER_H_

#include <string>

#include "message/Packet.h"

namespace host {

class PacketWriter {
 public:
  PacketWriter() = default;
  PacketWriter(const PacketWriter&) = delete;
  PacketWriter& operator=(const PacketWriter&) = delete;

  // Empties the packet and starts its first dataset (no name, code 0).
  int Begin();
  // Starts a further dataset.  REQUIRES: Begin, no Finish.
  int StartDataset(const char* name, int code);
  // Declares the next column of the current dataset.
  int DeclareColumn(const char* name, char type, int width, int scale);
  // Append the value of the next column.  A number put into a text column
  // is taken as it is, as the desk's host takes it (the financial futures
  // order packet declares its prices and amounts as text), and so is an
  // integer into a double column.  Any other value of another type than the
  // column's (a text into a number column, a double into an integer column)
  // is stored all the same and reported as kMessageTypeMismatch.  A null text
  // is stored as "" and reported as kMessageNullName.
  int PutText(const char* value);
  int PutInteger(int value);
  int PutDouble(double value);
  // Closes the packet; kMessageIncompleteRow when the last row is short
  // (the packet is closed all the same).
  int Finish();

  bool begun() const { return begun_; }
  bool finished() const { return finished_; }
  const Packet& packet() const { return packet_; }
  // Hands the packet out and leaves the writer empty, not begun.
  Packet TakePacket();

 private:
  // Checks that a value may be put and finds its column; returns a result.
  int PrepareValue(const Column** column);
  void Store(Value value);

  Packet packet_;
  bool begun_ = false;
  bool finished_ = false;
};

}  // namespace host

#endif  // STANDINS_HOST_MESSAGE_PACKETWRITER_H_
