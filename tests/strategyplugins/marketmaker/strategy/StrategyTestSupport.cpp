/*
 * Backs the strategy tests with in-memory sources and sample records. The host and log callbacks
 * are plain functions that ignore any context, so they collect into two function-local static
 * lists, which a Capture empties, fills through the hooks it installs and reads back. Those lists
 * are shared by the whole process, so two Captures alive at once would clear and mix each other's
 * entries. The tables and the test strategy keep their state per object and note what they were
 * asked, which lets a test check the calls and their order.
 */
#include "StrategyTestSupport.h"

#include "log/Logging.h"
#include "openapi/OpenApiHost.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

std::vector<HostEntry>& Entries() {
  static std::vector<HostEntry> entries;
  return entries;
}

std::vector<std::string>& Records() {
  static std::vector<std::string> records;
  return records;
}

int NoDocument(void*, int, const char** document, std::size_t* length) {
  *document = nullptr;
  *length = 0;
  return kPvUnknownTask;
}

int KeepEntry(void*, int handle, char type, const char* title, const char* message) {
  // Title and message are copied into strings, so the entry stays valid after the callback
  // returns; neither pointer may be null.
  Entries().push_back(HostEntry{handle, type, title, message});
  return 0;
}

void KeepRecord(const char* data, int length) {
  // Built from pointer and length, so the data need not end in a null character.
  Records().emplace_back(data, static_cast<std::size_t>(length));
}

}  // namespace

QuoteRecord& QuoteTable::Add(const std::string& reportCode, double bid1, double ask1) {
  // Adding a code again rewrites only the two best prices and keeps the record's other fields. Map
  // elements do not move, so the returned reference survives later Adds.
  QuoteRecord& quote = quotes_[reportCode];
  quote.en_buyprice[0] = bid1;
  quote.en_saleprice[0] = ask1;
  return quote;
}

int QuoteTable::Refresh(const std::map<std::string, std::string>& options) {
  ++refreshes;
  last_request = options;
  return refresh_result;
}

const QuoteRecord* QuoteTable::FindQuote(const std::string& reportCode) const {
  const auto it = quotes_.find(reportCode);
  return it == quotes_.end() ? nullptr : &it->second;
}

int UnderlyingTable::GetUnderlyingPrice(const std::string& optionCode, double* price) {
  asked.push_back(optionCode);
  // The failure mark is checked first, so it wins over a price set for the same code, whichever
  // was set last.
  if (failed_.count(optionCode) != 0) {
    *price = -1.0;
    return -1;
  }
  const auto it = prices_.find(optionCode);
  *price = it == prices_.end() ? 0.0 : it->second;
  return 0;
}

int TestStrategy::CalcQuotePrice(double& dBuyPrice, double& dSalePrice, const std::string& code) {
  priced.push_back(code);
  const auto it = raw_quotes.find(code);
  dBuyPrice = it == raw_quotes.end() ? 0.0 : it->second.first;
  dSalePrice = it == raw_quotes.end() ? 0.0 : it->second.second;
  // Sale goes before buy here, the reverse of this method's own parameters; both are doubles, so a
  // swap would compile unnoticed.
  return ValidatePrice(dSalePrice, dBuyPrice, code);
}

int TestStrategy::GetEntrustDirection(std::string& szBuyDirection, std::string& szSaleDirection,
                                      const std::string& code) {
  // The two sides are judged separately. A side that cannot be closed keeps the text the caller
  // passed in, and the result is 0 either way.
  if (CanClose(close_amount, code, kCloseByBuy)) szBuyDirection = kDirectionBuyClose;
  if (CanClose(close_amount, code, kCloseBySale)) szSaleDirection = kDirectionSaleClose;
  return 0;
}

BaseParam DefaultParam() {
  BaseParam param;
  param.iRunStrategy = 2;
  param.szMarketNo = kMarketNoShanghai;
  param.dCallMinInterval = 0.0001;
  param.dPutMinInterval = 0.0005;
  param.szSchemaId = "17";
  param.szCombiId = "3";
  for (int band = 0; band < kIntervalRatioBandCount; ++band) {
    param.mapIntervalRatio[band] = IntervalRatio{1.0, 1.0, 1.0, 1.0};
  }
  return param;
}

OptionInfo MakeOption(const std::string& code, const char* stockType, const char* warrantType,
                      const char* monthType, double strike, double up, double down) {
  OptionInfo option;
  option.vc_inter_code = code;
  option.vc_report_code = code + ".SH";
  option.c_market_no = kMarketNoShanghai;
  option.c_month_type = monthType;
  option.c_stock_type = stockType;
  option.c_warrant_type = warrantType;
  option.en_exercise_price = strike;
  option.en_uplimited_price = up;
  option.en_downlimited_price = down;
  return option;
}

EntrustInfo MakeEntrust(const OptionInfo& option, double buy, double sale) {
  EntrustInfo entrust;
  entrust.vc_inter_code = option.vc_inter_code;
  entrust.vc_report_code = option.vc_report_code;
  entrust.c_market_no = option.c_market_no;
  entrust.iBuyAmount = 1;
  entrust.iSaleAmount = 1;
  entrust.dBuyPrice = buy;
  entrust.dSalePrice = sale;
  entrust.c_month_type = option.c_month_type;
  entrust.c_warrant_type = option.c_warrant_type;
  entrust.en_exercise_price = option.en_exercise_price;
  return entrust;
}

Capture::Capture() : saved_threshold_(GetLogThreshold()) {
  Entries().clear();
  Records().clear();
  PvHostCallbacks callbacks{};
  callbacks.context = nullptr;
  callbacks.schemaParameter = NoDocument;
  callbacks.writeEventLog = KeepEntry;
  // When the attach fails the log is still captured, and the destructor then leaves the host alone
  // instead of detaching one it did not attach.
  attached_ = PvHostAttach(&callbacks) == 0;
  SetLogThreshold(static_cast<int>(LogLevel::kDebug));
  SetLogOutput(KeepRecord);
}

Capture::~Capture() {
  ResetLogHooks();
  // Set after the hooks are reset, so the threshold saved at construction is the one that stands.
  SetLogThreshold(saved_threshold_);
  if (attached_) PvHostDetach();
  Entries().clear();
  Records().clear();
}

const std::vector<HostEntry>& Capture::entries() const { return Entries(); }
const std::vector<std::string>& Capture::records() const { return Records(); }

// Counts records, not occurrences: a record holding the text twice adds one, and an empty text
// matches each record.
int Capture::RecordsWith(const std::string& text) const {
  int count = 0;
  for (const std::string& record : Records()) {
    if (record.find(text) != std::string::npos) ++count;
  }
  return count;
}

void Capture::Clear() {
  Entries().clear();
  Records().clear();
}

}  // namespace strategytest
