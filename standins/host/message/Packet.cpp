#include "message/Packet.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace host {
namespace {

// Decimals used for a double whose column declares no usable scale.
constexpr int kMaxScale = 17;

std::string FormatDouble(double value, int scale) {
  char buffer[512];
  // Past this test magnitudes are at most 1e300, so fixed notation with 17 decimals takes about
  // 320 characters and fits the buffer.
  if (!std::isfinite(value) || std::fabs(value) > 1e300) {
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
  } else if (scale >= 0 && scale <= kMaxScale) {
    // With scale 2, 2.5 becomes "2.50".
    std::snprintf(buffer, sizeof buffer, "%.*f", scale, value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
  }
  return buffer;
}

int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  // Casting a double outside int's range is undefined, so the limits are tested first. The cast
  // drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

int TextToInt(const std::string& text) {
  // strtol stops at the first character that is no digit: "12.7" gives 12 and "abc" gives 0.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

void Dataset::AddColumn(Column column) {
  const bool indexed = column_index.size() == columns.size();
  const int index = static_cast<int>(columns.size());
  if (indexed) column_index.emplace(column.name, index);
  columns.push_back(std::move(column));
  // A repeated name leaves the index short: the search takes over.
}

int Dataset::FindColumn(const std::string& column_name) const {
  if (column_index.size() == columns.size()) {
    const auto it = column_index.find(column_name);
    return it == column_index.end() ? -1 : it->second;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == column_name) return static_cast<int>(i);
  }
  return -1;
}

std::string ValueAsText(const Dataset& dataset, const Row& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return "";
  const Value& value = row[column];
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<int>(&value)) return std::to_string(*integer);
  // A value beyond the declared columns has no scale; -1 makes FormatDouble use 17 significant
  // digits.
  int scale = static_cast<std::size_t>(column) < dataset.columns.size()
                  ? dataset.columns[column].scale
                  : -1;
  return FormatDouble(std::get<double>(value), scale);
}

int ValueAsInteger(const Row& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return 0;
  const Value& value = row[column];
  if (const auto* integer = std::get_if<int>(&value)) return *integer;
  if (const auto* number = std::get_if<double>(&value)) return ClampToInt(*number);
  return TextToInt(std::get<std::string>(value));
}

double ValueAsDouble(const Row& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return 0.0;
  const Value& value = row[column];
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* integer = std::get_if<int>(&value)) return *integer;
  return std::strtod(std::get<std::string>(value).c_str(), nullptr);
}

std::string PackPacket(const Packet& packet) {
  std::string out;
  for (const Dataset& dataset : packet.datasets) {
    out += "dataset\t" + dataset.name + "\t" + std::to_string(dataset.code) + "\n";
    for (const Column& column : dataset.columns) {
      out += "column\t" + column.name + "\t" + column.type + "\t" +
             std::to_string(column.width) + "\t" + std::to_string(column.scale) + "\n";
    }
    for (const Row& row : dataset.rows) {
      out += "row";
      for (std::size_t i = 0; i < row.size(); ++i) {
        out += "\t" + ValueAsText(dataset, row, static_cast<int>(i));
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace host
