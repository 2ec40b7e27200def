#include "hqservice/MarketDataService.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "format/FixedDecimal.h"
#include "service/MarketDataColumns.h"
#include "service/PackedTextWriter.h"
#include "service/Packer.h"

namespace mdserver {

const char kErrCodeOk[] = "0";
const char kErrCodeFailed[] = "-1";
const char kMsgBadRequest[] = "请求解包失败";
const char kMsgNoReportCode[] = "请求中没有证券代码列";
const char kMsgNoKnownCode[] = "没有找到所请求证券的行情";

namespace {

// The reply columns, in the order of the row that AddQuoteRow writes.
std::vector<const char*> ReplyColumns() {
  std::vector<const char*> columns = {
      kColErrCode,        kColErrMsg,         kColMarketNo,        kColReportCode,
      kColStockName,      kColStopFlag,       kColYesterdayClose,  kColOpenPrice,
      kColUpLimitedPrice, kColDownLimitedPrice, kColLastPrice,     kColBusinAmount,
      kColBusinBalance,   kColMaxPrice,       kColMinPrice,        kColAvgPrice};
  for (const char* name : kColBuyPrice) columns.push_back(name);
  for (const char* name : kColSalePrice) columns.push_back(name);
  for (const char* name : kColBuyQty) columns.push_back(name);
  for (const char* name : kColSaleQty) columns.push_back(name);
  return columns;
}

const std::vector<const char*>& TheReplyColumns() {
  static const std::vector<const char*> columns = ReplyColumns();
  return columns;
}

// A quote row takes about this many bytes; the reply is sized by it once.
const std::size_t kQuoteRowEstimate = 320;

bool BeginReply(CPackedTextWriter* writer, std::size_t rows) {
  const std::vector<const char*>& columns = TheReplyColumns();
  return writer->Begin(columns.data(), static_cast<int>(columns.size()), rows * kQuoteRowEstimate);
}

void AddText(CPackedTextWriter* writer, const std::string& text) {
  writer->AddValue(text.data(), text.size());
}

void AddFixed(CPackedTextWriter* writer, double value, int decimals) {
  char* at = writer->ValueSpace(kMaxFixedText);
  writer->CommitValue(static_cast<std::size_t>(FormatFixed(value, decimals, at)));
}

void AddInt(CPackedTextWriter* writer, int value) {
  char* at = writer->ValueSpace(16);
  writer->CommitValue(static_cast<std::size_t>(FormatInt(value, at)));
}

// One row per quote, every reply column set: prices with four decimals,
// the traded amount without and the traded balance with two.
void AddQuoteRow(CPackedTextWriter* writer, const Quote& quote) {
  writer->BeginRow(static_cast<int>(TheReplyColumns().size()));
  writer->AddValue(kErrCodeOk, sizeof kErrCodeOk - 1);
  writer->AddValue("", 0);
  AddText(writer, quote.market);
  AddText(writer, quote.report_code);
  AddText(writer, quote.name);
  AddText(writer, quote.stop_flag);
  AddFixed(writer, quote.yesterday_close, 4);
  AddFixed(writer, quote.open, 4);
  AddFixed(writer, quote.up_limit, 4);
  AddFixed(writer, quote.down_limit, 4);
  AddFixed(writer, quote.last, 4);
  AddFixed(writer, quote.busin_amount, 0);
  AddFixed(writer, quote.busin_balance, 2);
  AddFixed(writer, quote.high, 4);
  AddFixed(writer, quote.low, 4);
  AddFixed(writer, quote.average, 4);
  for (double price : quote.bid_price) AddFixed(writer, price, 4);
  for (double price : quote.ask_price) AddFixed(writer, price, 4);
  for (int qty : quote.bid_qty) AddInt(writer, qty);
  for (int qty : quote.ask_qty) AddInt(writer, qty);
  writer->EndRow();
}

// The reply of a failure: one row with ErrCode and ErrMsg only.
void ErrorReply(const char* message, std::string* reply) {
  CPackedTextWriter writer(reply);
  BeginReply(&writer, 1);
  writer.BeginRow(2);
  writer.AddValue(kErrCodeFailed, sizeof kErrCodeFailed - 1);
  writer.AddValue(message, std::strlen(message));
  writer.EndRow();
  writer.Finish(false);
}

}  // namespace

void ServeMarketData(QuoteFeed* feed, const char* request, std::size_t length,
                     std::string* reply) {
  feed->Step();
  AnswerMarketData(feed, request, length, reply);
}

void AnswerMarketData(QuoteFeed* feed, const char* request, std::size_t length,
                      std::string* reply, std::uint64_t* at_step) {
  if (at_step != nullptr) *at_step = feed->steps();
  std::vector<char> text(request, request + length);
  CPacker in;
  if (text.empty() || in.Unpack(text.data(), text.size()) <= 0) {
    ErrorReply(kMsgBadRequest, reply);
    return;
  }
  const int code_column = in.FindColumn(kColReportCode);
  const int market_column = in.FindColumn(kColMarketNo);
  if (code_column < 0) {
    ErrorReply(kMsgNoReportCode, reply);
    return;
  }

  CPackedTextWriter out(reply);
  BeginReply(&out, static_cast<std::size_t>(in.RowCount()));
  {
    QuoteFeed::Reader quotes(feed);
    if (at_step != nullptr) *at_step = quotes.steps();
    for (int row = 0; row < in.RowCount(); ++row) {
      // Values are texts up to their first NUL, as the codes are looked up.
      const Quote* quote = quotes.Find(in.GetValue(row, code_column));
      if (quote == nullptr) continue;
      if (market_column >= 0) {
        const char* market = in.GetValue(row, market_column);
        if (market[0] != '\0' && quote->market != market) continue;
      }
      if (out.rows() >= CPacker::kMaxRows) break;
      AddQuoteRow(&out, *quote);
    }
  }
  if (out.rows() == 0) {
    ErrorReply(kMsgNoKnownCode, reply);
    return;
  }
  out.Finish(false);
}

std::string ServeMarketData(QuoteFeed* feed, const std::string& request) {
  std::string reply;
  ServeMarketData(feed, request.data(), request.size(), &reply);
  return reply;
}

}  // namespace mdserver
