/*
 * Makes the packed replies that the reader tests decode, using the same CPacker class the tests
 * use for plain decoding. A test takes a full column list, may drop one name from it, makes rows
 * from a code and a seed, and has them packed under that list. Rows are keyed by column name, so
 * the list alone decides which values are packed and in what order.
 */
#include "QuoteReplyBuilder.h"

#include <algorithm>

#include "service/MarketDataColumns.h"
#include "service/Packer.h"

std::vector<std::string> FullReplyColumns() {
  std::vector<std::string> columns = {
      kColErrCode,        kColErrMsg,           kColMarketNo,     kColReportCode,
      kColStockName,      kColStopFlag,         kColYesterdayClose, kColOpenPrice,
      kColUpLimitedPrice, kColDownLimitedPrice, kColLastPrice,    kColBusinAmount,
      kColBusinBalance,   kColMaxPrice,         kColMinPrice,     kColAvgPrice};
  for (const char* name : kColBuyPrice) columns.push_back(name);
  for (const char* name : kColSalePrice) columns.push_back(name);
  for (const char* name : kColBuyQty) columns.push_back(name);
  for (const char* name : kColSaleQty) columns.push_back(name);
  return columns;
}

// Each row is set in full, in column order, so a key of the row that is not in `columns` is
// silently left out.
std::string PackReply(const std::vector<std::string>& columns, const std::vector<QuoteRow>& rows) {
  CPacker packer;
  for (const std::string& column : columns) packer.AddColumn(column.c_str());
  for (const QuoteRow& row : rows) {
    packer.AddRow();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const auto value = row.find(columns[i]);
      const std::string text = value != row.end() ? value->second : std::string();
      packer.SetValue(static_cast<int>(i), text.data(), static_cast<int>(text.size()));
    }
  }
  std::string text = packer.Pack();
  // The guard is needed because pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

// The seed is appended as text to each number, so a test can work out the expected value: seed 7
// gives a last price of "0.57" and a balance of "77.5". ErrMsg is not set here and is packed
// empty.
QuoteRow SampleQuoteRow(const std::string& report_code, int seed) {
  const std::string s = std::to_string(seed);
  QuoteRow row = {
      {kColErrCode, "0"},
      {kColMarketNo, "1"},
      {kColReportCode, report_code},
      {kColStockName, "50ETF购" + s},
      {kColStopFlag, "T"},
      {kColYesterdayClose, "0.1" + s},
      {kColOpenPrice, "0.2" + s},
      {kColUpLimitedPrice, "0.3" + s},
      {kColDownLimitedPrice, "0.4" + s},
      {kColLastPrice, "0.5" + s},
      {kColBusinAmount, "6" + s},
      {kColBusinBalance, "7" + s + ".5"},
      {kColMaxPrice, "0.8" + s},
      {kColMinPrice, "0.9" + s},
      {kColAvgPrice, "1.0" + s},
  };
  // Levels count from 1 in the values: level 0 with seed 7 gives prices "1.17" and "2.17" and
  // quantities "117" and "217".
  for (int level = 0; level < kQuoteLevels; ++level) {
    const std::string l = std::to_string(level + 1);
    row[kColBuyPrice[level]] = "1." + l + s;
    row[kColSalePrice[level]] = "2." + l + s;
    row[kColBuyQty[level]] = "1" + l + s;
    row[kColSaleQty[level]] = "2" + l + s;
  }
  return row;
}

// The list is taken by value, so the caller's own stays as it was; a name not in it changes
// nothing.
std::vector<std::string> Without(std::vector<std::string> columns, const std::string& name) {
  columns.erase(std::remove(columns.begin(), columns.end(), name), columns.end());
  return columns;
}
