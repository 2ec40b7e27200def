#include "marketdata/QuoteReplyReader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "common/ResultCodes.h"
#include "marketdata/QuoteValues.h"
#include "pvlog/PVLog.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

const char kMsgUnpackFailed[] = "解包失败";
const char kMsgAsIs[] = "%s";
const char kMsgUnpackReason[] = "[ReadQuoteReply]%s";
const char kMsgReplyError[] = "结果集返回错误，错误信息：%s";
// Two forms of the missing-column message, as the fields have them.
const char kMsgNoSuchFieldColon[] = "no such field : %s";
const char kMsgNoSuchFieldEquals[] = "no such field = %s";

// Copies `value` into a text field, cut to leave room for its NUL.
template <std::size_t N>
void CopyText(const char* value, char (&field)[N]) {
  std::size_t length = std::strlen(value);
  if (length > N - 1) length = N - 1;
  std::memcpy(field, value, length);
  field[length] = '\0';
}

// How one quote field is filled from the value of its column.
using StoreFunc = void (*)(QuoteRecord* record, const char* value);

template <char (QuoteRecord::*Field)[kQuoteCodeSize]>
void StoreCode(QuoteRecord* record, const char* value) {
  CopyText(value, record->*Field);
}
void StoreName(QuoteRecord* record, const char* value) { CopyText(value, record->vc_stock_name); }
void StoreStopFlag(QuoteRecord* record, const char* value) {
  CopyText(value, record->c_stop_flag);
}
void StoreMarket(QuoteRecord* record, const char* value) { record->c_market_no = value[0]; }
template <double QuoteRecord::*Field>
void StoreDouble(QuoteRecord* record, const char* value) {
  record->*Field = ParseQuoteDouble(value);
}
template <int Level>
void StoreBuyPrice(QuoteRecord* record, const char* value) {
  record->en_buyprice[Level] = ParseQuoteDouble(value);
}
template <int Level>
void StoreSalePrice(QuoteRecord* record, const char* value) {
  record->en_saleprice[Level] = ParseQuoteDouble(value);
}
template <int Level>
void StoreBuyQty(QuoteRecord* record, const char* value) {
  record->l_buyqty[Level] = ParseQuoteInt(value);
}
template <int Level>
void StoreSaleQty(QuoteRecord* record, const char* value) {
  record->l_saleqty[Level] = ParseQuoteInt(value);
}

struct QuoteField {
  const char* column;
  const char* missing_message;
  StoreFunc store;
};

// The quote fields in the order they are read.
const QuoteField kQuoteFields[] = {
    {kColStockName, kMsgNoSuchFieldColon, StoreName},
    {kColMarketNo, kMsgNoSuchFieldEquals, StoreMarket},
    {kColReportCode, kMsgNoSuchFieldColon, StoreCode<&QuoteRecord::vc_report_code>},
    {kColStopFlag, kMsgNoSuchFieldColon, StoreStopFlag},
    {kColLastPrice, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_last_price>},
    {kColYesterdayClose, kMsgNoSuchFieldColon,
     StoreDouble<&QuoteRecord::en_yesterday_close_price>},
    {kColUpLimitedPrice, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_uplimited_price>},
    {kColDownLimitedPrice, kMsgNoSuchFieldColon,
     StoreDouble<&QuoteRecord::en_downlimited_price>},
    {kColOpenPrice, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_open_price>},
    {kColMaxPrice, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_max_price>},
    {kColMinPrice, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_min_price>},
    {kColBuyPrice[0], kMsgNoSuchFieldColon, StoreBuyPrice<0>},
    {kColBuyPrice[1], kMsgNoSuchFieldColon, StoreBuyPrice<1>},
    {kColBuyPrice[2], kMsgNoSuchFieldColon, StoreBuyPrice<2>},
    {kColBuyPrice[3], kMsgNoSuchFieldColon, StoreBuyPrice<3>},
    {kColBuyPrice[4], kMsgNoSuchFieldColon, StoreBuyPrice<4>},
    {kColSalePrice[0], kMsgNoSuchFieldColon, StoreSalePrice<0>},
    {kColSalePrice[1], kMsgNoSuchFieldColon, StoreSalePrice<1>},
    {kColSalePrice[2], kMsgNoSuchFieldColon, StoreSalePrice<2>},
    {kColSalePrice[3], kMsgNoSuchFieldColon, StoreSalePrice<3>},
    {kColSalePrice[4], kMsgNoSuchFieldColon, StoreSalePrice<4>},
    {kColBuyQty[0], kMsgNoSuchFieldEquals, StoreBuyQty<0>},
    {kColBuyQty[1], kMsgNoSuchFieldEquals, StoreBuyQty<1>},
    {kColBuyQty[2], kMsgNoSuchFieldEquals, StoreBuyQty<2>},
    {kColBuyQty[3], kMsgNoSuchFieldEquals, StoreBuyQty<3>},
    {kColBuyQty[4], kMsgNoSuchFieldEquals, StoreBuyQty<4>},
    {kColSaleQty[0], kMsgNoSuchFieldEquals, StoreSaleQty<0>},
    {kColSaleQty[1], kMsgNoSuchFieldEquals, StoreSaleQty<1>},
    {kColSaleQty[2], kMsgNoSuchFieldEquals, StoreSaleQty<2>},
    {kColSaleQty[3], kMsgNoSuchFieldEquals, StoreSaleQty<3>},
    {kColSaleQty[4], kMsgNoSuchFieldEquals, StoreSaleQty<4>},
    {kColBusinAmount, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::l_busin_amount>},
    {kColBusinBalance, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_busin_balance>},
    {kColAvgPrice, kMsgNoSuchFieldColon, StoreDouble<&QuoteRecord::en_avg_price>},
};
constexpr int kQuoteFieldCount = static_cast<int>(sizeof(kQuoteFields) / sizeof(kQuoteFields[0]));

// The error check on the first row: a non-zero ErrCode fails the reply.
bool ReplyReportsError(const CPacker& reply) {
  const int code_column = reply.FindColumn(kColErrCode);
  if (code_column < 0) return false;
  const char* code = reply.GetValue(0, code_column);
  if (code == nullptr || ParseQuoteInt(code) == 0) return false;
  const int message_column = reply.FindColumn(kColErrMsg);
  const char* message = message_column >= 0 ? reply.GetValue(0, message_column) : nullptr;
  pvWriteError(kMsgReplyError, message != nullptr ? message : "");
  return true;
}

// Fills `record` (all zeros and empty texts) from the reply's current row;
// `columns` are the fields' columns, -1 when missing.
void FillRecord(const CPacker& reply, const int* columns, QuoteRecord* record) {
  for (int i = 0; i < kQuoteFieldCount; ++i) {
    if (columns[i] < 0) {
      pvWriteError(kQuoteFields[i].missing_message, kQuoteFields[i].column);
      continue;
    }
    const char* value = reply.GetValue(columns[i]);
    if (value != nullptr && value[0] != '\0') kQuoteFields[i].store(record, value);
  }
}

// Whether `code` goes after every code held, as in a reply whose rows come
// in ascending order of their codes.
bool GoesLast(const QuoteMap& quotes, const std::string& code) {
  return quotes.empty() || quotes.rbegin()->first < code;
}

// Puts `record` under its report code, replacing an earlier record of the
// code.
void StoreRecord(const QuoteRecord& record, QuoteMap* quotes) {
  std::string code(record.vc_report_code);
  if (GoesLast(*quotes, code)) {
    quotes->emplace_hint(quotes->end(), std::move(code), record);
  } else {
    (*quotes)[code] = record;
  }
}

// The same with the record built in `node`, which goes into the map or,
// when the code is held already, back to `spare`.
void StoreNode(QuoteMap::node_type node, QuoteMap* quotes, QuoteNodes* spare) {
  node.key().assign(node.mapped().vc_report_code);
  if (GoesLast(*quotes, node.key())) {
    quotes->insert(quotes->end(), std::move(node));
    return;
  }
  const auto found = quotes->find(node.key());
  if (found != quotes->end()) {
    found->second = node.mapped();
    spare->push_back(std::move(node));
  } else {
    quotes->insert(std::move(node));
  }
}

}  // namespace

int ReadQuoteReply(char* text, std::size_t length, QuoteMap* quotes) {
  return ReadQuoteReply(text, length, quotes, nullptr);
}

int ReadQuoteReply(char* text, std::size_t length, QuoteMap* quotes, QuoteNodes* spare) {
  CPacker reply;
  if (reply.Unpack(text, length) <= 0) {
    pvWriteError(kMsgAsIs, kMsgUnpackFailed);
    pvWriteDebug(kMsgUnpackReason, reply.RejectReason());
    return kResultFailed;
  }
  if (ReplyReportsError(reply)) return kResultFailed;

  // Every row has the same columns: they are looked up once.
  int columns[kQuoteFieldCount];
  for (int i = 0; i < kQuoteFieldCount; ++i) columns[i] = reply.FindColumn(kQuoteFields[i].column);

  for (reply.First(); reply.IsValidRow(); reply.Next()) {
    if (spare != nullptr && !spare->empty()) {
      QuoteMap::node_type node = std::move(spare->back());
      spare->pop_back();
      node.mapped() = QuoteRecord();
      FillRecord(reply, columns, &node.mapped());
      StoreNode(std::move(node), quotes, spare);
    } else {
      QuoteRecord record;
      FillRecord(reply, columns, &record);
      StoreRecord(record, quotes);
    }
  }
  return kResultOk;
}
