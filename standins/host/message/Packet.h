// The content of a host message: datasets in order, each with its declared
// columns and its rows of values.  Requests the plug-in builds and answers
// the back-end services write have the same shape.
#ifndef STANDINS_HOST_MESSAGE_PACKET_H_
#define STANDINS_HOST_MESSAGE_PACKET_H_

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace host {

struct Column {
  std::string name;
  char type = 'S';  // 'S' text, 'I' integer, 'D' double
  int width = 0;
  int scale = 0;
};

// One value; its alternative follows the call that put it.
using Value = std::variant<std::string, int, double>;

// A row holds the values put so far, in column order; the last row of a
// dataset may be shorter than the column list.
using Row = std::vector<Value>;

struct Dataset {
  std::string name;
  int code = 0;
  std::vector<Column> columns;
  std::vector<Row> rows;
  // Column indexes by name, kept by AddColumn.  A dataset whose columns
  // were filled in directly (a test's) has no index and is searched.
  std::unordered_map<std::string, int> column_index;

  // Appends `column` and indexes it by name.
  void AddColumn(Column column);
  // Index of the column `name` (exact match, the first of equal names), or
  // -1.
  int FindColumn(const std::string& name) const;
};

struct Packet {
  std::vector<Dataset> datasets;
};

// The value of column `column` in `row` as text, integer or double,
// converted from the type it was put with: "" / 0 / 0.0 when the row lacks
// it.  A double reads as text with the column's scale as decimals.
std::string ValueAsText(const Dataset& dataset, const Row& row, int column);
int ValueAsInteger(const Row& row, int column);
double ValueAsDouble(const Row& row, int column);

// A readable dump of the packet, one line per dataset, column and row.
std::string PackPacket(const Packet& packet);

}  // namespace host

#endif  // STANDINS_HOST_MESSAGE_PACKET_H_
