#include "marketdata/QuoteReplyReader.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/ResultCodes.h"
#include "marketdata/QuoteFields.h"
#include "marketdata/QuoteRowSink.h"
#include "marketdata/QuoteValues.h"
#include "pvlog/PVLog.h"
#include "service/MarketDataColumns.h"
#include "service/PackedTextScan.h"

namespace {

const char kMsgUnpackFailed[] = "解包失败";
const char kMsgAsIs[] = "%s";
const char kMsgUnpackReason[] = "[ReadQuoteReply]%s";
const char kMsgReplyError[] = "结果集返回错误，错误信息：%s";

// The error check on the first row: a non-zero ErrCode fails the reply.
bool ReplyReportsError(const QuoteRowSink& reply) {
  const char* code = reply.FirstRowValue(kColErrCode);
  if (code == nullptr || ParseQuoteInt(code) == 0) return false;
  const char* message = reply.FirstRowValue(kColErrMsg);
  pvWriteError(kMsgReplyError, message != nullptr ? message : "");
  return true;
}

// Logs, for one row, each quote column missing from the reply.
void LogMissingColumns(const std::vector<const QuoteField*>& missing) {
  for (const QuoteField* field : missing) pvWriteError(field->missing_message, field->column);
}

// Whether `code` goes after every code held, as in a reply whose rows come
// in ascending order of their codes.
bool GoesLast(const QuoteMap& quotes, const std::string& code) {
  return quotes.empty() || quotes.rbegin()->first < code;
}

// Puts the record built in `node` under its report code.  When the code is
// held already, the record replaces the one held and the node goes back to
// `spare` (or is freed, without one).
void StoreNode(QuoteMap::node_type node, QuoteMap* quotes, QuoteNodes* spare) {
  node.key().assign(node.mapped().vc_report_code);
  if (GoesLast(*quotes, node.key())) {
    quotes->insert(quotes->end(), std::move(node));
    return;
  }
  const auto found = quotes->find(node.key());
  if (found != quotes->end()) {
    found->second = node.mapped();
    if (spare != nullptr) spare->push_back(std::move(node));
  } else {
    quotes->insert(std::move(node));
  }
}

// Gives the nodes of a refused reply back to `spare`, when there is one.
void ReturnNodes(std::vector<QuoteMap::node_type>* nodes, QuoteNodes* spare) {
  if (spare == nullptr) return;
  for (QuoteMap::node_type& node : *nodes) spare->push_back(std::move(node));
}

// Decodes the reply into records, one per row, in `*reply`.  Returns 0, or
// -1 (logged) when the reply is refused; the nodes it took are then back
// in `*spare`.
int ReadRecords(char* text, std::size_t length, QuoteRowSink* reply, QuoteNodes* spare) {
  const char* reason = packed_scan::ScanPackedText(text, length, reply);
  if (reason == nullptr && reply->rows() == 0) reason = packed_scan::kRejectNoRows;
  if (reason != nullptr) {
    ReturnNodes(&reply->nodes(), spare);
    pvWriteError(kMsgAsIs, kMsgUnpackFailed);
    pvWriteDebug(kMsgUnpackReason, reason);
    return kResultFailed;
  }
  if (ReplyReportsError(*reply)) {
    ReturnNodes(&reply->nodes(), spare);
    return kResultFailed;
  }
  return kResultOk;
}

// Moves every record of `*quotes` out, its node into `*spare` (or freed).
void DropQuotes(QuoteMap* quotes, QuoteNodes* spare) {
  if (spare == nullptr) {
    quotes->clear();
    return;
  }
  spare->reserve(spare->size() + quotes->size());
  while (!quotes->empty()) spare->push_back(quotes->extract(quotes->begin()));
}

}  // namespace

int ReadQuoteReply(char* text, std::size_t length, QuoteMap* quotes) {
  return ReadQuoteReply(text, length, quotes, nullptr);
}

int ReadQuoteReply(char* text, std::size_t length, QuoteMap* quotes, QuoteNodes* spare) {
  QuoteRowSink reply(spare, nullptr);
  if (ReadRecords(text, length, &reply, spare) != kResultOk) return kResultFailed;
  for (QuoteMap::node_type& node : reply.nodes()) {
    LogMissingColumns(reply.missing());
    StoreNode(std::move(node), quotes, spare);
  }
  return kResultOk;
}

int RefreshQuotes(char* text, std::size_t length, QuoteMap* quotes, QuoteNodes* spare) {
  QuoteRowSink reply(spare, quotes);
  if (ReadRecords(text, length, &reply, spare) != kResultOk) {
    DropQuotes(quotes, spare);
    return kResultFailed;
  }
  for (std::size_t row = 0; row < reply.rows(); ++row) LogMissingColumns(reply.missing());
  // The first rows were built in the records held.  When each brought the
  // code its record was held under (a strategy asks for the same options
  // every cycle), those stay where they are; otherwise all are stored anew
  // under their codes.
  const std::size_t held_rows = reply.held_rows();
  auto held = quotes->begin();
  std::size_t same = 0;
  while (same < held_rows && held->first == held->second.vc_report_code) {
    ++same;
    ++held;
  }
  std::vector<QuoteMap::node_type> rows;
  if (same < held_rows) {
    rows.reserve(held_rows);
    while (rows.size() < held_rows) rows.push_back(quotes->extract(quotes->begin()));
    held = quotes->begin();
  }
  // Records held beyond the reply's rows go.
  while (held != quotes->end()) {
    const auto next = std::next(held);
    QuoteMap::node_type node = quotes->extract(held);
    if (spare != nullptr) spare->push_back(std::move(node));
    held = next;
  }
  for (QuoteMap::node_type& node : rows) StoreNode(std::move(node), quotes, spare);
  for (QuoteMap::node_type& node : reply.nodes()) StoreNode(std::move(node), quotes, spare);
  return kResultOk;
}
