/*
 * Turns three request layouts into one list of OrderEntry values. ReadOrderRequest picks the
 * reader for the exchange; the Shenzhen and futures readers only settle where the asset unit and
 * the market come from, then share ReadCombined. Each reader looks its columns up by name once per
 * dataset and afterwards reads cells by index. Reading stops at the first problem, which is
 * described in `*problem`. Readers may leave earlier rows in `entries` at that point, and
 * ReadOrderRequest removes them.
 */
#include "backend/OrderRequestReader.h"

#include "backend/BackendResults.h"
#include "backend/PacketValues.h"
#include "backend/TradingLayout.h"

namespace host {
namespace {

// The names and the ShanghaiField enumerators must stay in the same order, since the enumerators
// index the columns found for these names. The closing nullptr marks the end, as no length is
// passed along.
const char* const kShanghaiFields[] = {kFieldFundId,     kFieldCombiId,    kFieldMarketNo,
                                       kFieldDirection,  kFieldReportCode, kFieldAmount,
                                       kFieldPrice,      kFieldOperatorNo, kFieldStockholder,
                                       nullptr};
// kShFieldCount must stay last: it sizes the index array in ReadShanghai.
enum ShanghaiField { kShFund, kShCombi, kShMarket, kShDirection, kShCode, kShAmount, kShPrice,
                     kShOperator, kShStockholder, kShFieldCount };

// The combined-order fields of both exchanges; Shenzhen rows also name the
// asset unit (the financial futures request names it in its first dataset).
const char* const kCombinedFields[] = {kFieldFundId,     kFieldCombiId,     kFieldStockholder,
                                       kFieldSeat,       kFieldOperatorNo,  kFieldReportCode,
                                       kFieldDirection,  kFieldDirection2,  kFieldPrice,
                                       kFieldAmount,     kFieldPrice2,      kFieldAmount2,
                                       nullptr};
// Parallel to kCombinedFields, entry by entry. The fields ending in 2 describe the second leg,
// which becomes `sale`; a swapped pair here would exchange prices and amounts without any lookup
// failing.
enum CombinedField { kCoFund, kCoCombi, kCoStockholder, kCoSeat, kCoOperator, kCoCode,
                     kCoDirection, kCoDirection2, kCoPrice, kCoAmount, kCoPrice2, kCoAmount2,
                     kCoFieldCount };

const char* const kFuturesHeaderFields[] = {kFieldAssetId, kFieldMarketNo, nullptr};

// Sets the message and returns the code together, so a reader can refuse the request in one return
// statement.
int Unreadable(const std::string& what, std::string* problem) {
  *problem = what;
  return kBackendUnreadableRequest;
}

// Returns the first dataset with exactly this name, or nullptr. The pointer refers into `packet`
// and is valid only as long as the packet is.
const Dataset* FindDataset(const Packet& packet, const char* name) {
  for (const Dataset& dataset : packet.datasets) {
    if (dataset.name == name) return &dataset;
  }
  return nullptr;
}

std::string RowName(int row_number) { return "row " + std::to_string(row_number); }

// Reads one leg; false with `*problem` set when a value is malformed.
bool ReadLeg(const Dataset& dataset, const Row& row, int direction, int amount, int price,
             int row_number, OrderLeg* leg, std::string* problem) {
  // The direction is taken as text without judging it; only the amount and the price can make a
  // leg unreadable.
  leg->direction = ValueAsText(dataset, row, direction);
  if (!ReadWholeNumber(row, amount, &leg->amount)) {
    *problem = RowName(row_number) + ": '" + dataset.columns[amount].name +
               "' is not a whole number";
    return false;
  }
  if (!ReadNumber(row, price, &leg->price)) {
    *problem = RowName(row_number) + ": '" + dataset.columns[price].name + "' is not a number";
    return false;
  }
  return true;
}

// Extra cells are tolerated, missing ones are not. Column indexes run up to columns.size() - 1, so
// a shorter row could be indexed past its end.
bool RowIsComplete(const Dataset& dataset, const Row& row) {
  return row.size() >= dataset.columns.size();
}

// Reads single orders. The only leg goes into `buy` whatever its direction, `combined` stays
// false, and the asset unit, the seat and `sale` keep their defaults.
int ReadShanghai(const Packet& request, std::vector<OrderEntry>* entries, std::string* problem) {
  const Dataset* detail = FindDataset(request, kEntrustDetailDataset);
  if (detail == nullptr) {
    return Unreadable(std::string("no '") + kEntrustDetailDataset + "' dataset", problem);
  }
  int c[kShFieldCount];
  std::string missing;
  if (!FindColumns(*detail, kShanghaiFields, c, &missing)) {
    return Unreadable(std::string(kEntrustDetailDataset) + " lacks '" + missing + "'", problem);
  }
  for (std::size_t i = 0; i < detail->rows.size(); ++i) {
    const Row& row = detail->rows[i];
    OrderEntry entry;
    entry.row_number = static_cast<int>(i) + 1;
    // Must come before the first cell of the row is read, as the indexes in `c` assume a full row.
    if (!RowIsComplete(*detail, row)) {
      return Unreadable(RowName(entry.row_number) + " is incomplete", problem);
    }
    entry.fund_id = ValueAsText(*detail, row, c[kShFund]);
    entry.combi_id = ValueAsText(*detail, row, c[kShCombi]);
    entry.market_no = ValueAsText(*detail, row, c[kShMarket]);
    entry.report_code = ValueAsText(*detail, row, c[kShCode]);
    entry.operator_no = ValueAsText(*detail, row, c[kShOperator]);
    entry.stockholder = ValueAsText(*detail, row, c[kShStockholder]);
    // ReadLeg has already described the problem, row number included, so only the code is returned
    // here.
    if (!ReadLeg(*detail, row, c[kShDirection], c[kShAmount], c[kShPrice], entry.row_number,
                 &entry.buy, problem)) {
      return kBackendUnreadableRequest;
    }
    entries->push_back(std::move(entry));
  }
  return kBackendOk;
}

// Reads the combined orders of `dataset`; `asset` < 0 means that the rows
// carry no asset column and `asset_id` applies to all.
int ReadCombined(const Dataset& dataset, int asset, const std::string& asset_id,
                 const std::string& market, std::vector<OrderEntry>* entries,
                 std::string* problem) {
  int c[kCoFieldCount];
  std::string missing;
  if (!FindColumns(dataset, kCombinedFields, c, &missing)) {
    return Unreadable("the orders lack '" + missing + "'", problem);
  }
  for (std::size_t i = 0; i < dataset.rows.size(); ++i) {
    const Row& row = dataset.rows[i];
    OrderEntry entry;
    entry.row_number = static_cast<int>(i) + 1;
    entry.combined = true;
    if (!RowIsComplete(dataset, row)) {
      return Unreadable(RowName(entry.row_number) + " is incomplete", problem);
    }
    entry.market_no = market;
    entry.fund_id = ValueAsText(dataset, row, c[kCoFund]);
    // Shenzhen names the asset unit in each row; for futures the header's value is repeated in
    // every entry.
    entry.asset_id = asset >= 0 ? ValueAsText(dataset, row, asset) : asset_id;
    entry.combi_id = ValueAsText(dataset, row, c[kCoCombi]);
    entry.stockholder = ValueAsText(dataset, row, c[kCoStockholder]);
    entry.seat = ValueAsText(dataset, row, c[kCoSeat]);
    entry.operator_no = ValueAsText(dataset, row, c[kCoOperator]);
    entry.report_code = ValueAsText(dataset, row, c[kCoCode]);
    // The first set of columns always fills `buy` and the second `sale`, whatever directions they
    // carry. The || stops at the first bad leg, so `*problem` describes that one.
    if (!ReadLeg(dataset, row, c[kCoDirection], c[kCoAmount], c[kCoPrice], entry.row_number,
                 &entry.buy, problem) ||
        !ReadLeg(dataset, row, c[kCoDirection2], c[kCoAmount2], c[kCoPrice2], entry.row_number,
                 &entry.sale, problem)) {
      return kBackendUnreadableRequest;
    }
    entries->push_back(std::move(entry));
  }
  return kBackendOk;
}

// Uses the first dataset whatever its name, and every row in it becomes one combined order.
int ReadShenzhen(const Packet& request, std::vector<OrderEntry>* entries, std::string* problem) {
  if (request.datasets.empty()) return Unreadable("the request holds no dataset", problem);
  const Dataset& dataset = request.datasets.front();
  // Looked up separately because kCombinedFields also serves the futures rows, which are not
  // required to have this column.
  const int asset = dataset.FindColumn(kFieldAssetId);
  if (asset < 0) return Unreadable(std::string("the order lacks '") + kFieldAssetId + "'", problem);
  return ReadCombined(dataset, asset, std::string(), kMarketShenzhen, entries, problem);
}

int ReadFutures(const Packet& request, std::vector<OrderEntry>* entries, std::string* problem) {
  const Dataset* detail = FindDataset(request, kEntrustDetailDataset);
  // The header must be a different dataset that comes first. front() is only reached once
  // FindDataset has found something, so the list is not empty there.
  if (detail == nullptr || request.datasets.front().name == kEntrustDetailDataset) {
    return Unreadable(std::string("no header dataset before '") + kEntrustDetailDataset + "'",
                      problem);
  }
  const Dataset& header = request.datasets.front();
  // One index per name in kFuturesHeaderFields: c[0] is the asset unit, c[1] the market.
  int c[2];
  std::string missing;
  if (!FindColumns(header, kFuturesHeaderFields, c, &missing)) {
    return Unreadable("the header lacks '" + missing + "'", problem);
  }
  // Only the first header row is used; its two values apply to all orders of the request.
  if (header.rows.empty() || !RowIsComplete(header, header.rows.front())) {
    return Unreadable("the header row is missing or incomplete", problem);
  }
  const Row& first = header.rows.front();
  // The -1 tells ReadCombined that the rows have no asset column, so it uses the header's value.
  // The market is passed on as the request gives it.
  return ReadCombined(*detail, -1, ValueAsText(header, first, c[0]),
                      ValueAsText(header, first, c[1]), entries, problem);
}

}  // namespace

const char* MarketOf(OrderExchange exchange) {
  switch (exchange) {
    case OrderExchange::kShanghai: return kMarketShanghai;
    case OrderExchange::kShenzhen: return kMarketShenzhen;
    case OrderExchange::kFutures: return kMarketFutures;
  }
  return "";
}

int ReadOrderRequest(OrderExchange exchange, const Packet& request,
                     std::vector<OrderEntry>* entries, std::string* problem) {
  entries->clear();
  int result = kBackendOk;
  switch (exchange) {
    case OrderExchange::kShanghai: result = ReadShanghai(request, entries, problem); break;
    case OrderExchange::kShenzhen: result = ReadShenzhen(request, entries, problem); break;
    case OrderExchange::kFutures: result = ReadFutures(request, entries, problem); break;
  }
  // If row 3 is malformed, rows 1 and 2 are already in the list; clearing it keeps a caller from
  // placing part of a refused request.
  if (result != kBackendOk) entries->clear();
  return result;
}

}  // namespace host
