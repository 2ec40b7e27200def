#include "marketdata/QuoteRequest.h"

#include "service/MarketDataColumns.h"
#include "service/PackedTextWriter.h"
#include "service/Packer.h"

namespace {

const char* const kRequestColumns[] = {kColReportCode, kColMarketNo};
constexpr int kRequestColumnCount = 2;
// A request row: its length, field count, two value lengths and two
// separators besides the values.
constexpr std::size_t kRowOverhead = 3 + 1 + 2 * 2 + 2;
// A row with an 8-digit code and a 1-character market.
constexpr std::size_t kUsualRowBytes = kRowOverhead + 8 + 1;

// The room a value takes in the text: its bytes, cut as the packer cuts.
std::size_t ValueRoom(const std::string& value) {
  const std::size_t most = static_cast<std::size_t>(CPacker::kMaxValueLength);
  return value.size() < most ? value.size() : most;
}

}  // namespace

bool BuildQuoteRequestText(const std::map<std::string, std::string>& options, std::string* text) {
  if (options.size() > static_cast<std::size_t>(CPacker::kMaxRows)) return false;
  // Room for rows of usual codes at first; a text used again has its room.
  CPackedTextWriter writer(text);
  if (!writer.Begin(kRequestColumns, kRequestColumnCount, options.size() * kUsualRowBytes)) {
    return false;
  }
  // The map is ordered by the codes' bytes already.
  for (const auto& option : options) {
    CPackedTextWriter::Row row =
        writer.BeginRow(kRequestColumnCount, ValueRoom(option.first) + ValueRoom(option.second));
    row.AddValue(option.first.data(), option.first.size());
    row.AddValue(option.second.data(), option.second.size());
    writer.EndRow(row);
  }
  writer.Finish(false);
  return true;
}
