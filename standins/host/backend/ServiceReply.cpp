/*
 * Builds the one-row replies of the order and cancel services. Each writer declares its columns
 * first, then puts the values, then finishes the packet. Values are put without names, so their
 * order must match the declarations, and a change to one list needs the same change in the other.
 */
#include "backend/ServiceReply.h"

#include "backend/TradingLayout.h"
#include "hostapi/HostFunctions.h"

namespace host {
namespace {

// Works on its own copy, so the caller's result keeps its original text.
std::string Clean(std::string text) {
  for (char& c : text) {
    if (c == kResultLineSeparator) c = '/';
  }
  return text;
}

void Declare(PacketWriter* reply, const std::string& name, char type) {
  reply->DeclareColumn(name.c_str(), type, kReplyColumnWidth, kReplyColumnScale);
}

// Both name pairs have the same types in the same order, so the writers put the verdict without
// asking which names were chosen.
void DeclareVerdict(PacketWriter* reply, bool shenzhen_names) {
  Declare(reply, shenzhen_names ? kReplyErrorNo : kReplyErrCode, hostapi::kColumnInteger);
  Declare(reply, shenzhen_names ? kReplyErrorInfo : kReplyErrMsg, hostapi::kColumnText);
}

}  // namespace

std::string FormatEntrustLine(const EntrustResult& r) {
  // Filling by index ties each field to its constant; a field left unset would come out empty
  // without shifting the others.
  std::string fields[kResultLineFields];
  fields[kLineFieldMarket] = Clean(r.market_no);
  fields[kLineFieldReportCode] = Clean(r.report_code);
  fields[kLineFieldBatch] = std::to_string(r.batch);
  fields[kLineFieldSerial] = std::to_string(r.serial);
  fields[kLineFieldDirection] = Clean(r.directions);
  fields[kLineFieldWarning] = r.warning ? "1" : "0";
  fields[kLineFieldFailure] = r.failed ? "1" : "0";
  fields[kLineFieldReason] = Clean(r.reason);
  fields[kLineFieldRowNumber] = std::to_string(r.row_number);
  std::string line;
  for (int i = 0; i < kResultLineFields; ++i) {
    // An empty field keeps its separators: an accepted order with no reason may read
    // "7|A|5|6|V|0|0||1".
    if (i > 0) line += kResultLineSeparator;
    line += fields[i];
  }
  return line;
}

void WriteOrderReply(bool shenzhen_names, int verdict, const std::string& message,
                     const std::string& risk_message, const std::vector<EntrustResult>& results,
                     PacketWriter* reply) {
  reply->Begin();
  DeclareVerdict(reply, shenzhen_names);
  Declare(reply, kReplyRiskMessage, hostapi::kColumnText);
  Declare(reply, kReplyEntrustCount, hostapi::kColumnInteger);
  // The number of columns varies with the results: two orders give EntrustMsg0 and EntrustMsg1,
  // none gives no such column and a count of 0.
  for (std::size_t i = 0; i < results.size(); ++i) {
    Declare(reply, kReplyEntrustMsgPrefix + std::to_string(i), hostapi::kColumnText);
  }
  reply->PutInteger(verdict);
  reply->PutText(message.c_str());
  reply->PutText(risk_message.c_str());
  reply->PutInteger(static_cast<int>(results.size()));
  for (const EntrustResult& result : results) {
    reply->PutText(FormatEntrustLine(result).c_str());
  }
  reply->Finish();
}

void WriteCancelReply(bool shenzhen_names, int verdict, const std::string& message,
                      int cancelled, PacketWriter* reply) {
  reply->Begin();
  DeclareVerdict(reply, shenzhen_names);
  Declare(reply, kReplyCancelCount, hostapi::kColumnInteger);
  reply->PutInteger(verdict);
  reply->PutText(message.c_str());
  reply->PutInteger(cancelled);
  reply->Finish();
}

}  // namespace host
