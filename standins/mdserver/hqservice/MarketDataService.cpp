#include "hqservice/MarketDataService.h"

#include <cstring>
#include <optional>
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
const char kMsgQuoteDatabase[] = "行情数据库读取失败";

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


// The reply's numbers: 20 prices and figures, 10 volumes.
constexpr int kFixedValues = 10 + 2 * kQuoteLevels;
constexpr int kIntValues = 2 * kQuoteLevels;
constexpr std::size_t kMaxIntText = 11;

// A quote row takes about this many bytes; the reply is sized by it once,
// with the room the last row's numbers may ask for besides.
const std::size_t kQuoteRowEstimate = 320;
const std::size_t kRowNumbersRoom = kFixedValues * kMaxFixedText + kIntValues * kMaxIntText;

bool BeginReply(CPackedTextWriter* writer, std::size_t rows) {
  const std::vector<const char*>& columns = TheReplyColumns();
  return writer->Begin(columns.data(), static_cast<int>(columns.size()),
                       rows * kQuoteRowEstimate + kRowNumbersRoom);
}

void AddText(CPackedTextWriter::Row* row, const std::string& text) {
  row->AddValue(text.data(), text.size());
}

// With the count of decimals fixed, each is written by code made for it.
template <int Decimals>
void AddFixed(CPackedTextWriter::Row* row, double value) {
  row->CommitValue(static_cast<std::size_t>(FormatFixed(value, Decimals, row->ValueSpace())));
}

void AddInt(CPackedTextWriter::Row* row, int value) {
  row->CommitValue(static_cast<std::size_t>(FormatInt(value, row->ValueSpace())));
}

// The room a text takes in a row.
std::size_t TextRoom(const std::string& text) {
  return text.size() < static_cast<std::size_t>(CPacker::kMaxValueLength)
             ? text.size()
             : static_cast<std::size_t>(CPacker::kMaxValueLength);
}

// One row per quote, every reply column set: prices with four decimals,
// the traded amount without and the traded balance with two.
void AddQuoteRow(CPackedTextWriter* writer, const Quote& quote) {
  const std::size_t most_bytes = sizeof kErrCodeOk - 1 + TextRoom(quote.market) +
                                 TextRoom(quote.report_code) + TextRoom(quote.name) +
                                 TextRoom(quote.stop_flag) + kRowNumbersRoom;
  CPackedTextWriter::Row row =
      writer->BeginRow(static_cast<int>(TheReplyColumns().size()), most_bytes);
  row.AddValue(kErrCodeOk, sizeof kErrCodeOk - 1);
  row.AddValue("", 0);
  AddText(&row, quote.market);
  AddText(&row, quote.report_code);
  AddText(&row, quote.name);
  AddText(&row, quote.stop_flag);
  AddFixed<4>(&row, quote.yesterday_close);
  AddFixed<4>(&row, quote.open);
  AddFixed<4>(&row, quote.up_limit);
  AddFixed<4>(&row, quote.down_limit);
  AddFixed<4>(&row, quote.last);
  AddFixed<0>(&row, quote.busin_amount);
  AddFixed<2>(&row, quote.busin_balance);
  AddFixed<4>(&row, quote.high);
  AddFixed<4>(&row, quote.low);
  AddFixed<4>(&row, quote.average);
  for (double price : quote.bid_price) AddFixed<4>(&row, price);
  for (double price : quote.ask_price) AddFixed<4>(&row, price);
  for (int qty : quote.bid_qty) AddInt(&row, qty);
  for (int qty : quote.ask_qty) AddInt(&row, qty);
  writer->EndRow(row);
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

namespace {

// The simulated feed held still for one answer, from the first lookup on.
class FeedLookup : public QuoteLookup {
 public:
  FeedLookup(QuoteFeed* feed, std::uint64_t* at_step) : feed_(feed), at_step_(at_step) {}

  // The market is checked by the answer, as for every source.
  const Quote* Find(std::string_view report_code, std::string_view) override {
    if (!reader_) {
      reader_.emplace(feed_);
      if (at_step_ != nullptr) *at_step_ = reader_->steps();
    }
    return reader_->Find(report_code);
  }
  const char* failure() const override { return nullptr; }

 private:
  QuoteFeed* feed_;
  std::uint64_t* at_step_;
  std::optional<QuoteFeed::Reader> reader_;
};

}  // namespace

void AnswerMarketData(QuoteFeed* feed, const char* request, std::size_t length,
                      std::string* reply, std::uint64_t* at_step) {
  if (at_step != nullptr) *at_step = feed->steps();
  FeedLookup quotes(feed, at_step);
  AnswerMarketData(&quotes, request, length, reply);
}

void AnswerMarketData(QuoteLookup* quotes, const char* request, std::size_t length,
                      std::string* reply) {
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
  for (int row = 0; row < in.RowCount(); ++row) {
    // Values are texts up to their first NUL, as the codes are looked up.
    const char* market = market_column >= 0 ? in.GetValue(row, market_column) : "";
    const Quote* quote = quotes->Find(in.GetValue(row, code_column), market);
    if (quote == nullptr) {
      if (quotes->failure() != nullptr) {
        ErrorReply(quotes->failure(), reply);
        return;
      }
      continue;
    }
    if (market[0] != '\0' && quote->market != market) continue;
    if (out.rows() >= CPacker::kMaxRows) break;
    AddQuoteRow(&out, *quote);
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
