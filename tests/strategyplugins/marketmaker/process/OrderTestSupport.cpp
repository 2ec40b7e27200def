/*
 * Builds canned replies as host packets and plays them back through a registered back-end service,
 * so that order and cancel code runs on real host messages. The answer helpers turn name and value
 * pairs into a packet. Each call to a scripted function then picks the next answer and copies its
 * datasets, columns and values into the reply writer. The host fixture ties the registry, message
 * ledger and misuse report together for a check at the end, while the scripted process fills
 * requests with the codes a test chose.
 */
#include "OrderTestSupport.h"

#include <utility>

#include "hostapi/HostFunctions.h"
#include "message/PacketWriter.h"

namespace processtest {
namespace {

constexpr int kWidth = 255;
constexpr int kScale = 4;

// PutText and PutInteger take no column name, so the value loops must run in the same order as the
// declaration loops: every text column, then every integer column.
host::Packet Build(const ReplyRow& row) {
  host::PacketWriter writer;
  writer.Begin();
  for (const auto& column : row.text) writer.DeclareColumn(column.first.c_str(), 'S', kWidth, kScale);
  for (const auto& column : row.integer) writer.DeclareColumn(column.first.c_str(), 'I', kWidth, 0);
  for (const auto& column : row.text) writer.PutText(column.second.c_str());
  for (const auto& column : row.integer) writer.PutInteger(column.second);
  writer.Finish();
  return writer.TakePacket();
}

}  // namespace

ScriptedAnswer Answer(const ReplyRow& row) {
  ScriptedAnswer answer;
  answer.reply = Build(row);
  return answer;
}

ScriptedAnswer EmptyAnswer() {
  host::PacketWriter writer;
  writer.Begin();
  writer.DeclareColumn("ErrCode", 'I', kWidth, 0);
  writer.DeclareColumn("error_no", 'I', kWidth, 0);
  writer.Finish();
  ScriptedAnswer answer;
  answer.reply = writer.TakePacket();
  return answer;
}

ScriptedAnswer RefusedCall(int result) {
  ScriptedAnswer answer;
  answer.result = result;
  return answer;
}

// Result lines are numbered from 0 and EntrustCount is their number: two lines give EntrustMsg0,
// EntrustMsg1 and EntrustCount 2. An empty `lines` gives count 0 and no EntrustMsg column.
ScriptedAnswer OrderAnswer(const char* codeColumn, int code, const char* textColumn,
                           const std::string& text, const std::vector<std::string>& lines) {
  ReplyRow row;
  row.text.emplace_back(textColumn, text);
  row.text.emplace_back("RiskMessage", "风控提示");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    row.text.emplace_back("EntrustMsg" + std::to_string(i), lines[i]);
  }
  row.integer.emplace_back(codeColumn, code);
  row.integer.emplace_back("EntrustCount", static_cast<int>(lines.size()));
  return Answer(row);
}

ScriptedAnswer CancelAnswer(const char* codeColumn, int code, const char* textColumn,
                            const std::string& text) {
  ReplyRow row;
  row.text.emplace_back(textColumn, text);
  row.integer.emplace_back(codeColumn, code);
  return Answer(row);
}

// ResultLine("B1", "S1", 0, 1, "r", 3) gives "R|10000001|B1|S1|V|0|1|r|3". Nothing is escaped, so
// a '|' inside an argument would shift the fields after it.
std::string ResultLine(const std::string& batch, const std::string& serial, int warning,
                       int failed, const std::string& reason, int key) {
  return "R|10000001|" + batch + "|" + serial + "|V|" + std::to_string(warning) + "|" +
         std::to_string(failed) + "|" + reason + "|" + std::to_string(key);
}

ScriptedService::ScriptedService(std::vector<ScriptedAnswer> script)
    : script_(std::move(script)) {}

int ScriptedService::Handle(const host::ServiceCall& call, const host::Packet& request,
                            host::PacketWriter* reply) {
  calls.push_back(call);
  requests.push_back(request);
  // An empty script must leave here, because size() - 1 below would wrap around. With two answers,
  // calls one to four use indexes 0, 1, 1, 1.
  if (script_.empty()) return -1;
  const ScriptedAnswer& answer = script_[next_ < script_.size() ? next_ : script_.size() - 1];
  ++next_;
  // A refused call returns before Begin, so the reply writer is left untouched.
  if (answer.result != 0) return answer.result;
  reply->Begin();
  for (std::size_t d = 0; d < answer.reply.datasets.size(); ++d) {
    const host::Dataset& dataset = answer.reply.datasets[d];
    // The first dataset's columns follow Begin directly; only later datasets are started with
    // their own name and code.
    if (d > 0) reply->StartDataset(dataset.name.c_str(), dataset.code);
    for (const host::Column& column : dataset.columns) {
      reply->DeclareColumn(column.name.c_str(), column.type, column.width, column.scale);
    }
    for (const host::Row& row : dataset.rows) {
      for (const host::Value& value : row) {
        if (const std::string* text = std::get_if<std::string>(&value)) {
          reply->PutText(text->c_str());
        } else if (const int* integer = std::get_if<int>(&value)) {
          reply->PutInteger(*integer);
        } else {
          // A value that is neither text nor int has to be a double, as std::get throws for
          // another alternative.
          reply->PutDouble(std::get<double>(value));
        }
      }
    }
  }
  reply->Finish();
  return 0;
}

// The service keeps working with the registry and the misuse report, so both are declared before
// it in the class: they are constructed first and destroyed last.
TestHost::TestHost() : service_(&registry_, &misuse_) {}

ScriptedService* TestHost::Script(int function, std::vector<ScriptedAnswer> script) {
  auto service = std::make_unique<ScriptedService>(std::move(script));
  // Taken before the move empties `service`. It is handed out only if Register accepts the
  // service, since only then does the registry own it.
  ScriptedService* raw = service.get();
  return registry_.Register(function, std::move(service)) ? raw : nullptr;
}

bool TestHost::Clean(std::string* why) const {
  why->clear();
  const std::vector<int> leftovers = service_.LeftoverMessages();
  for (int serial : leftovers) *why += "message " + std::to_string(serial) + " left over; ";
  for (const std::string& description : misuse_.descriptions()) *why += description + "; ";
  return leftovers.empty() && misuse_.count() == 0 && service_.created() == service_.destroyed();
}

// Absent data comes back as a marker text instead of a failure, so a test's comparison shows what
// was missing.
std::string RequestText(const host::Packet& packet, std::size_t row, const std::string& column) {
  if (packet.datasets.empty()) return "<no dataset>";
  const host::Dataset& dataset = packet.datasets[0];
  const int index = dataset.FindColumn(column);
  if (index < 0 || row >= dataset.rows.size()) return "<missing>";
  return host::ValueAsText(dataset, dataset.rows[row], index);
}

void ScriptedRequestProcess::Fill(hostapi::IMessage* request,
                                  const std::vector<std::string>& rows) {
  request->StartRequest();
  request->DeclareColumn("vc_inter_code", hostapi::kColumnText, 255, 4);
  for (const std::string& code : rows) request->PutText(code.c_str());
  request->FinishRequest();
}

// Codes {"A", "B"} append two messages of one row each. They are not destroyed here but pass to
// the caller through the list, even when `result` is a failure, so a test can check the caller's
// clean-up on that path.
int ScriptedRequestProcess::GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) {
  ++requests_asked;
  hostapi::IServiceInterface* source = request_source != nullptr ? request_source : m_pService;
  if (source == nullptr) return result;
  for (const std::string& code : codes) {
    hostapi::IMessage* request = source->NewMessage(hostapi::kPluginMessageKind);
    Fill(request, {code});
    requests->push_back(request);
  }
  return result;
}

// The request is filled before `result` is returned, whatever its value, and must not be null.
int ScriptedRequestProcess::GetSiCombiEntrustInParam(hostapi::IMessage* request) {
  ++requests_asked;
  Fill(request, codes);
  return result;
}

int ScriptedRequestProcess::GetEntrustInParam(hostapi::IMessage* request) {
  ++requests_asked;
  Fill(request, codes);
  return result;
}

}  // namespace processtest
