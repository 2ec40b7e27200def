#include "hqservice/MarketDataService.h"

#include <cstdio>
#include <vector>

#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace mdserver {

const char kErrCodeOk[] = "0";
const char kErrCodeFailed[] = "-1";
const char kMsgBadRequest[] = "请求解包失败";
const char kMsgNoReportCode[] = "请求中没有证券代码列";
const char kMsgNoKnownCode[] = "没有找到所请求证券的行情";

namespace {

// The reply columns, in the order of the row that FillRow writes.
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

// Appends the columns to a new packer.
void AddReplyColumns(CPacker* packer) {
  for (const char* name : ReplyColumns()) packer->AddColumn(name);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void FillRow(CPacker* packer, const Quote& quote) {
  std::vector<std::string> values = {
      kErrCodeOk,
      "",
      quote.market,
      quote.report_code,
      quote.name,
      quote.stop_flag,
      Format("%.4f", quote.yesterday_close),
      Format("%.4f", quote.open),
      Format("%.4f", quote.up_limit),
      Format("%.4f", quote.down_limit),
      Format("%.4f", quote.last),
      Format("%.0f", quote.busin_amount),
      Format("%.2f", quote.busin_balance),
      Format("%.4f", quote.high),
      Format("%.4f", quote.low),
      Format("%.4f", quote.average)};
  for (double price : quote.bid_price) values.push_back(Format("%.4f", price));
  for (double price : quote.ask_price) values.push_back(Format("%.4f", price));
  for (int qty : quote.bid_qty) values.push_back(std::to_string(qty));
  for (int qty : quote.ask_qty) values.push_back(std::to_string(qty));
  packer->AddRow();
  for (std::size_t i = 0; i < values.size(); ++i) {
    packer->SetValue(static_cast<int>(i), values[i].data(), static_cast<int>(values[i].size()));
  }
}

// The packed text without its final 0x00.
std::string Finish(const CPacker& packer) {
  std::string text = packer.Pack();
  if (!text.empty()) text.pop_back();
  return text;
}

std::string ErrorReply(const char* message) {
  CPacker packer;
  AddReplyColumns(&packer);
  packer.AddRow();
  packer.SetValue(0, kErrCodeFailed);
  packer.SetValue(1, message);
  return Finish(packer);
}

}  // namespace

std::string ServeMarketData(QuoteFeed* feed, const std::string& request) {
  feed->Step();
  std::vector<char> text(request.begin(), request.end());
  CPacker in;
  if (text.empty() || in.Unpack(text.data(), text.size()) <= 0) return ErrorReply(kMsgBadRequest);
  const int code_column = in.FindColumn(kColReportCode);
  const int market_column = in.FindColumn(kColMarketNo);
  if (code_column < 0) return ErrorReply(kMsgNoReportCode);

  CPacker out;
  AddReplyColumns(&out);
  Quote quote;
  for (int row = 0; row < in.RowCount(); ++row) {
    const char* code = in.GetValue(row, code_column);
    if (!feed->GetQuote(code, &quote)) continue;
    if (market_column >= 0) {
      const char* market = in.GetValue(row, market_column);
      if (market[0] != '\0' && quote.market != market) continue;
    }
    if (out.RowCount() >= CPacker::kMaxRows) break;
    FillRow(&out, quote);
  }
  if (out.RowCount() == 0) return ErrorReply(kMsgNoKnownCode);
  return Finish(out);
}

}  // namespace mdserver
