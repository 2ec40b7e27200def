// The computer identity asked of the real host service interface and its
// message objects; service 3303 is either the host's own or a scripted one.
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "CommParamTestSupport.h"
#include "LogRecordCapture.h"
#include "commparam/CommParamDef.h"
#include "hostapi/IServiceInterface.h"
#include "identity/ComputerIdentityService.h"
#include "message/MisuseReport.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace {

using commparamtest::kCommParamSource;
using logtest::LogRecordCapture;
using logtest::LogRecordFields;

const int kFunction = 3303;
// The trailing blank belongs to the record text; the expected bodies are appended to it directly.
const char kIdentityTrace[] = "CcomputerInfo::getComputerInfo ";

// Service 3303 answering with a fixed text (or failing), keeping what it
// was asked.
class ScriptedIdentityService final : public host::BackendService {
 public:
  int result = 0;
  std::string answer;
  bool answer_column = true;  // false: the reply lacks out_param
  int calls = 0;
  host::ServiceCall last_call;
  host::Packet last_request;

  int Handle(const host::ServiceCall& call, const host::Packet& request,
             host::PacketWriter* reply) override {
    // The call is recorded before the failure check, so a test can still read last_request after a
    // scripted failure. The reply is not begun in that case.
    ++calls;
    last_call = call;
    last_request = request;
    if (result != 0) return result;
    reply->Begin();
    // With answer_column false the answer text is still sent, but under another column name, so
    // the reply has a row and only the expected name is missing.
    reply->DeclareColumn(answer_column ? "out_param" : "other", 'S', 255, 4);
    reply->PutText(answer.c_str());
    reply->Finish();
    return 0;
  }
};

// The host's service interface with its ledger of message objects.
struct IdentityHost {
  // The service is given pointers to the registry and the misuse report. Both are declared before
  // it, so they are constructed first and destroyed after it; keep that order. For the same reason
  // a host object must not be copied or moved.
  host::MisuseReport misuse;
  host::ServiceRegistry registry;
  host::TaskTable tasks;
  host::HostServiceInterface service{&registry, &misuse};

  ScriptedIdentityService* RegisterScripted() {
    auto scripted = std::make_unique<ScriptedIdentityService>();
    // The registry takes ownership below. The raw pointer lets a test script the answer and read
    // the recorded calls, and is good only while the registry keeps the service.
    ScriptedIdentityService* raw = scripted.get();
    EXPECT_TRUE(registry.Register(kFunction, std::move(scripted)));
    return raw;
  }

  void RegisterHostService(const host::MachineIdentity& identity) {
    // The service gets the address of the task table, so tasks started after the registration are
    // found as well.
    EXPECT_TRUE(registry.Register(
        kFunction, std::make_unique<host::ComputerIdentityService>(&tasks, identity)));
  }

  void StartTask(int handle, int scheme_id, const std::string& name) {
    host::TaskRecord record;
    record.handle = handle;
    record.scheme_id = scheme_id;
    record.task_name = name;
    EXPECT_TRUE(tasks.Start(record));
  }

  // Every message asked for was destroyed, and nothing was misused.
  void ExpectAllReleased(int messages) const {
    // The expected count is compared with both creations and destructions; equal totals alone
    // would also pass if no message had been made.
    EXPECT_EQ(messages, service.created());
    EXPECT_EQ(messages, service.destroyed());
    EXPECT_TRUE(service.LeftoverMessages().empty());
    EXPECT_EQ(0, misuse.count());
    // Each misuse becomes a failure of its own, so the test output says what went wrong and not
    // just how often.
    for (const std::string& description : misuse.descriptions()) ADD_FAILURE() << description;
  }
};

// The tests of the host's own service expect these three values back, also inside the trace text,
// so a change here must be repeated there.
host::MachineIdentity SampleIdentity() {
  host::MachineIdentity identity;
  identity.ip = "10.1.2.3";
  identity.mac = "00-1A-2B-3C-4D-5E";
  identity.harddisk = "1A2B3C4D";
  return identity;
}

std::string RequestText(const host::Packet& request) {
  // Tests call this without checking the request's shape first. The guards avoid indexing an empty
  // vector, and the markers they return differ from any expected request, so the comparison fails
  // with a readable text.
  if (request.datasets.empty() || request.datasets[0].rows.empty() ||
      request.datasets[0].rows[0].empty()) {
    return "<no value>";
  }
  const std::string* text = std::get_if<std::string>(&request.datasets[0].rows[0][0]);
  return text != nullptr ? *text : "<not text>";
}

TEST(CommParamComputerInfo, HostAnswerFillsTheIdentity) {
  IdentityHost host;
  host.RegisterHostService(SampleIdentity());
  host.StartTask(1, 12, "T1");
  LogRecordCapture log;
  CcomputerInfo info(&host.service);

  info.getComputerInfo(12, "T1");

  EXPECT_EQ("10.1.2.3", info.GetIp());
  EXPECT_EQ("00-1A-2B-3C-4D-5E", info.GetMac());
  EXPECT_EQ("1A2B3C4D", info.GetDiskNo());
  const std::vector<LogRecordFields> records = log.parsed();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("DEBUG", records[0].level);
  EXPECT_EQ(1164, records[0].line);
  EXPECT_EQ(kCommParamSource, records[0].source);
  EXPECT_EQ(std::string(kIdentityTrace) +
                "getComputerInfo(12,T1) ip=10.1.2.3;mac=00-1A-2B-3C-4D-5E;diskNo=1A2B3C4D",
            records[0].body);
  // One exchange uses two message objects, the request and the reply.
  host.ExpectAllReleased(2);
}

TEST(CommParamComputerInfo, RequestIsOneTextColumnWithTheIdentityDocument) {
  IdentityHost host;
  ScriptedIdentityService* scripted = host.RegisterScripted();
  scripted->answer = "<schematask ip=\"1\" mac=\"2\" harddisk=\"3\"/>";
  LogRecordCapture log(2);
  CcomputerInfo info(&host.service);

  info.getComputerInfo(12, "T1");

  ASSERT_EQ(1, scripted->calls);
  EXPECT_EQ(3303, scripted->last_call.function);
  EXPECT_EQ(5000, scripted->last_call.timeout_ms);
  const host::Packet& request = scripted->last_request;
  // ASSERT and not EXPECT for the sizes: the next lines index element 0, which must not happen on
  // an empty vector.
  ASSERT_EQ(1u, request.datasets.size());
  const host::Dataset& dataset = request.datasets[0];
  ASSERT_EQ(1u, dataset.columns.size());
  EXPECT_EQ("in_param", dataset.columns[0].name);
  EXPECT_EQ('S', dataset.columns[0].type);
  EXPECT_EQ(255, dataset.columns[0].width);
  EXPECT_EQ(4, dataset.columns[0].scale);
  ASSERT_EQ(1u, dataset.rows.size());
  ASSERT_EQ(1u, dataset.rows[0].size());
  EXPECT_EQ(" <in> <schematask  schemaid=\"12\" taskname=\"T1\"/> </in>", RequestText(request));
  EXPECT_EQ("3", info.GetDiskNo());
  host.ExpectAllReleased(2);
}

// Wraps the host's message objects and service interface and writes down
// every call the plug-in makes on them, in order.  A test fixture: each
// call is passed on to the real object.
class TracingMessage final : public hostapi::IMessage {
 public:
  // Takes ownership of neither pointer: the inner message belongs to the wrapped service and the
  // trace to the TracingService, and both must outlive the calls made here.
  TracingMessage(hostapi::IMessage* inner, std::string name, std::vector<std::string>* trace)
      : inner_(inner), name_(std::move(name)), trace_(trace) {}
  ~TracingMessage() = default;
  TracingMessage(const TracingMessage&) = delete;
  TracingMessage& operator=(const TracingMessage&) = delete;

  hostapi::IMessage* inner() const { return inner_; }
  const std::string& name() const { return name_; }

  // The comma operator writes the note before the call is passed on. Destroy goes to the inner
  // object only; the wrapper stays with the TracingService, so the plug-in's pointer never refers
  // to a deleted wrapper while that service lives.
  int Destroy() override { return Note("Destroy"), inner_->Destroy(); }
  int StartRequest() override { return Note("StartRequest"), inner_->StartRequest(); }
  int StartDataset(const char* name, int code) override {
    // The name is appended to a std::string and so must not be null; the same holds for the column
    // name and the text value below.
    Note(std::string("StartDataset(") + name + "," + std::to_string(code) + ")");
    return inner_->StartDataset(name, code);
  }
  int DeclareColumn(const char* name, char type, int width, int scale) override {
    Note(std::string("DeclareColumn(") + name + "," + type + "," + std::to_string(width) + "," +
         std::to_string(scale) + ")");
    return inner_->DeclareColumn(name, type, width, scale);
  }
  int PutText(const char* value) override {
    Note(std::string("PutText(") + value + ")");
    return inner_->PutText(value);
  }
  int PutInteger(int value) override {
    Note("PutInteger(" + std::to_string(value) + ")");
    return inner_->PutInteger(value);
  }
  int PutDouble(double value) override {
    Note("PutDouble(" + std::to_string(value) + ")");
    return inner_->PutDouble(value);
  }
  int FinishRequest() override { return Note("FinishRequest"), inner_->FinishRequest(); }
  void* TakeBuffer() override {
    Note("TakeBuffer");
    // Remembered so that ReleaseBuffer can tell whether it is given back the same buffer.
    buffer_ = inner_->TakeBuffer();
    return buffer_;
  }
  hostapi::IReplyReader* OpenReply() override { return Note("OpenReply"), inner_->OpenReply(); }
  int ReleaseBuffer(void* buffer) override {
    // An address would differ from run to run and could not be compared with a fixed trace, so
    // only its identity is noted. Before any TakeBuffer the remembered buffer is null, and
    // releasing null would then be noted as taken.
    Note(buffer == buffer_ ? "ReleaseBuffer(taken)" : "ReleaseBuffer(other)");
    return inner_->ReleaseBuffer(buffer);
  }
  // The reserved calls are traced too, so an unexpected one adds an entry and breaks the exact
  // comparison with the expected trace.
  void reserved0() override { Note("reserved0"), inner_->reserved0(); }
  void reserved1() override { Note("reserved1"), inner_->reserved1(); }
  void reserved3() override { Note("reserved3"), inner_->reserved3(); }
  void reserved10() override { Note("reserved10"), inner_->reserved10(); }
  void reserved11() override { Note("reserved11"), inner_->reserved11(); }
  void reserved14() override { Note("reserved14"), inner_->reserved14(); }
  void reserved15() override { Note("reserved15"), inner_->reserved15(); }
  void reserved16() override { Note("reserved16"), inner_->reserved16(); }
  void reserved17() override { Note("reserved17"), inner_->reserved17(); }

 private:
  // Entries of all messages and of the service go into one list, which is what makes their order
  // across objects visible. An entry reads like "m1.FinishRequest".
  void Note(const std::string& call) { trace_->push_back(name_ + "." + call); }

  hostapi::IMessage* const inner_;
  const std::string name_;
  std::vector<std::string>* const trace_;
  void* buffer_ = nullptr;
};

// Gives the plug-in tracing wrappers in place of the host's messages, and swaps them back for the
// real ones in InvokeService, because the wrapped service has to work on the objects it made
// itself. It owns the wrappers until it is destroyed, so it must outlive their use by the plug-in.
class TracingService final : public hostapi::IServiceInterface {
 public:
  explicit TracingService(hostapi::IServiceInterface* inner) : inner_(inner) {}
  ~TracingService() = default;
  TracingService(const TracingService&) = delete;
  TracingService& operator=(const TracingService&) = delete;

  int InvokeService(hostapi::IMessage* request, hostapi::IMessage* reply, int function,
                    int timeoutMs) override {
    // A message that is null or was not made here becomes null, both in the trace, where it is
    // named "null", and in the call passed on.
    TracingMessage* traced_request = Find(request);
    TracingMessage* traced_reply = Find(reply);
    trace.push_back("InvokeService(" + Name(traced_request) + "," + Name(traced_reply) + "," +
                    std::to_string(function) + "," + std::to_string(timeoutMs) + ")");
    return inner_->InvokeService(traced_request ? traced_request->inner() : nullptr,
                                 traced_reply ? traced_reply->inner() : nullptr, function,
                                 timeoutMs);
  }
  void reserved1() override { trace.push_back("reserved1"), inner_->reserved1(); }
  hostapi::IMessage* NewMessage(int kind) override {
    trace.push_back("NewMessage(" + std::to_string(kind) + ")");
    // The counter is raised before the comparison, so 1 refuses the first call and the default 0
    // never matches in a test's few calls. A refusal is traced, but the wrapped service is not
    // asked and no wrapper is made.
    if (++new_messages == refuse_message) return nullptr;
    hostapi::IMessage* message = inner_->NewMessage(kind);
    if (message == nullptr) return nullptr;
    // The name is built from the size before the insertion, so the first message made is m1 and
    // the next m2. Holding the wrappers by unique_ptr keeps their addresses stable when the vector
    // grows.
    messages_.push_back(std::make_unique<TracingMessage>(
        message, "m" + std::to_string(messages_.size() + 1), &trace));
    return messages_.back().get();
  }

  std::vector<std::string> trace;
  // The NewMessage call (1, 2, ...) answered with null; 0: none.
  int refuse_message = 0;
  int new_messages = 0;

 private:
  TracingMessage* Find(hostapi::IMessage* message) const {
    // Compares addresses only and does not read through the pointer, so an unknown pointer is
    // harmless to look up.
    for (const auto& traced : messages_) {
      if (traced.get() == message) return traced.get();
    }
    return nullptr;
  }
  static std::string Name(const TracingMessage* message) {
    return message != nullptr ? message->name() : "null";
  }

  hostapi::IServiceInterface* const inner_;
  std::vector<std::unique_ptr<TracingMessage>> messages_;
};

// Expected trace of getComputerInfo(12, "T1") up to the service call. Both messages are requested
// before anything is packed, so m1 is the request and m2 the reply.
const std::vector<std::string> kPackAndSend = {
    "NewMessage(2)",
    "NewMessage(2)",
    "m1.StartRequest",
    "m1.DeclareColumn(in_param,S,255,4)",
    "m1.PutText( <in> <schematask  schemaid=\"12\" taskname=\"T1\"/> </in>)",
    "m1.FinishRequest",
    "InvokeService(m1,m2,3303,5000)",
};
// For each message the buffer is taken, the same buffer is released, and only then is the object
// destroyed; the request goes through all three steps before the reply starts.
const std::vector<std::string> kRelease = {
    "m1.TakeBuffer", "m1.ReleaseBuffer(taken)", "m1.Destroy",
    "m2.TakeBuffer", "m2.ReleaseBuffer(taken)", "m2.Destroy",
};

// The first list is taken by value and extended as a copy, so the shared expected traces stay
// unchanged. An empty middle stands for a run that does not open the reply.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& middle,
                                const std::vector<std::string>& last) {
  first.insert(first.end(), middle.begin(), middle.end());
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

TEST(CommParamComputerInfo, CallsTheHostInOrderAndReleasesTheRequestFirst) {
  IdentityHost host;
  host.RegisterScripted()->answer = "<schematask ip=\"1\"/>";
  TracingService traced(&host.service);
  LogRecordCapture log(2);
  CcomputerInfo info(&traced);

  info.getComputerInfo(12, "T1");

  // OpenReply is the one traced step of reading. It returns the inner object's reader unwrapped,
  // so the reads made through that reader do not show in the trace.
  EXPECT_EQ(Joined(kPackAndSend, {"m2.OpenReply"}, kRelease), traced.trace);
  EXPECT_EQ("1", info.GetIp());
  host.ExpectAllReleased(2);
}

TEST(CommParamComputerInfo, FailedCallReadsNothingAndReleasesBoth) {
  IdentityHost host;
  host.RegisterScripted()->result = -77;
  TracingService traced(&host.service);
  LogRecordCapture log;
  CcomputerInfo info(&traced);

  info.getComputerInfo(12, "T1");

  // Compared with the successful run only OpenReply is gone; the release steps stay the same.
  EXPECT_EQ(Joined(kPackAndSend, {}, kRelease), traced.trace);
  EXPECT_EQ("", info.GetIp());
  EXPECT_EQ("", info.GetMac());
  EXPECT_EQ("", info.GetDiskNo());
  // A failed service call writes no record at all, unlike an answer that arrives but cannot be
  // read.
  EXPECT_TRUE(log.records().empty());
  host.ExpectAllReleased(2);
}

TEST(CommParamComputerInfo, MissingMessageObjectSendsNothingAndReleasesTheOther) {
  // Both rounds expect the same trace. A refused first request does not stop the second, and since
  // only messages really made are numbered, the one left over is m1 in either round. Only it has
  // to be released.
  for (int refused = 1; refused <= 2; ++refused) {
    IdentityHost host;
    ScriptedIdentityService* scripted = host.RegisterScripted();
    TracingService traced(&host.service);
    traced.refuse_message = refused;
    LogRecordCapture log;
    CcomputerInfo info(&traced);

    info.getComputerInfo(12, "T1");

    EXPECT_EQ(0, scripted->calls);
    EXPECT_EQ((std::vector<std::string>{"NewMessage(2)", "NewMessage(2)", "m1.TakeBuffer",
                                        "m1.ReleaseBuffer(taken)", "m1.Destroy"}),
              traced.trace)
        << "refused " << refused;
    EXPECT_EQ("", info.GetIp());
    EXPECT_TRUE(log.records().empty());
    host.ExpectAllReleased(1);
  }
}

TEST(CommParamComputerInfo, UnknownTaskIsRefusedByTheHost) {
  IdentityHost host;
  host.RegisterHostService(SampleIdentity());
  host.StartTask(1, 12, "T1");
  LogRecordCapture log;
  CcomputerInfo info(&host.service);

  // The started task has scheme id 12, so 13 matches none although the name is right. The refusal
  // looks like any failed call: empty identity, no record, both messages released.
  info.getComputerInfo(13, "T1");

  EXPECT_EQ("", info.GetIp());
  EXPECT_TRUE(log.records().empty());
  host.ExpectAllReleased(2);
}

TEST(CommParamComputerInfo, NoServiceInterfaceLeavesTheIdentityEmpty) {
  LogRecordCapture log;
  // Constructed without a service interface, so the request has to end before any message is asked
  // for.
  CcomputerInfo info;
  info.getComputerInfo(12, "T1");
  EXPECT_EQ("", info.GetIp());
  EXPECT_EQ("", info.GetMac());
  EXPECT_EQ("", info.GetDiskNo());
  EXPECT_TRUE(log.records().empty());
}

struct TaskNameCase {
  const char* name;
  std::string task;
  std::string request_name;  // as it stands in the request
};

void PrintTo(const TaskNameCase& c, std::ostream* os) { *os << c.name; }

class CommParamComputerInfoTaskName : public testing::TestWithParam<TaskNameCase> {};

TEST_P(CommParamComputerInfoTaskName, IsEscapedAndReadBackUnchanged) {
  const TaskNameCase& c = GetParam();
  {
    // The request carries the escaped name ...
    IdentityHost host;
    ScriptedIdentityService* scripted = host.RegisterScripted();
    // The failure ends the exchange right after sending; this half needs only the recorded
    // request, and both messages must still be released.
    scripted->result = -1;
    LogRecordCapture log;
    CcomputerInfo info(&host.service);
    info.getComputerInfo(12, c.task.c_str());
    EXPECT_EQ(" <in> <schematask  schemaid=\"12\" taskname=\"" + c.request_name + "\"/> </in>",
              RequestText(scripted->last_request));
    host.ExpectAllReleased(2);
  }
  // ... and the host, parsing it, finds the task started under that name.
  IdentityHost host;
  host.RegisterHostService(SampleIdentity());
  host.StartTask(1, 12, c.task);
  LogRecordCapture log;
  CcomputerInfo info(&host.service);

  info.getComputerInfo(12, c.task.c_str());

  EXPECT_EQ("10.1.2.3", info.GetIp());
  EXPECT_EQ("1A2B3C4D", info.GetDiskNo());
  // ASSERT guards the index into the records below.
  ASSERT_EQ(1u, log.parsed().size());
  // The trace names the task as it is, unescaped.
  EXPECT_EQ(std::string(kIdentityTrace) + "getComputerInfo(12," + c.task +
                ") ip=10.1.2.3;mac=00-1A-2B-3C-4D-5E;diskNo=1A2B3C4D",
            log.parsed()[0].body);
  host.ExpectAllReleased(2);
}

// In AttributeInjection an unescaped quote would end taskname and leave a second schemaid of 99.
// In EntityLookalike the "&" must be escaped although "&amp;" looks finished, or the host would
// read "R&D" and find no such task. The case names become parts of the test names, so they must be
// unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, CommParamComputerInfoTaskName,
    testing::Values(
        TaskNameCase{"Plain", "T1", "T1"},
        TaskNameCase{"AllFiveMarkupCharacters", "A&B<C>D\"E'F", "A&amp;B&lt;C&gt;D&quot;E&apos;F"},
        TaskNameCase{"AttributeInjection", "T1\" schemaid=\"99",
                     "T1&quot; schemaid=&quot;99"},
        TaskNameCase{"EntityLookalike", "R&amp;D", "R&amp;amp;D"},
        TaskNameCase{"Gbk", "做市任务", "做市任务"}),
    [](const testing::TestParamInfo<TaskNameCase>& info) { return std::string(info.param.name); });

TEST(CommParamComputerInfo, NullTaskNameIsSentEmpty) {
  IdentityHost host;
  ScriptedIdentityService* scripted = host.RegisterScripted();
  scripted->answer = "<schematask ip=\"9\"/>";
  LogRecordCapture log;
  CcomputerInfo info(&host.service);
  info.getComputerInfo(12, nullptr);
  EXPECT_EQ(" <in> <schematask  schemaid=\"12\" taskname=\"\"/> </in>",
            RequestText(scripted->last_request));
  EXPECT_EQ("9", info.GetIp());
  host.ExpectAllReleased(2);
}

// One reply and what must come of it. Level and line tell the outcomes apart: DEBUG 1164 for an
// identity that was read, ERROR 1148 when no top-level schematask is found, DEBUG 1189 when the
// text cannot be parsed.
struct AnswerCase {
  const char* name;
  std::string answer;
  bool answer_column;
  // An attribute missing from the answer is expected empty, because each case starts with a new
  // CcomputerInfo.
  std::string ip, mac, disk;
  const char* level;  // of the one record
  int line;
  std::string body;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CommParamComputerInfoAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(CommParamComputerInfoAnswer, IsReadOrReported) {
  const AnswerCase& c = GetParam();
  IdentityHost host;
  ScriptedIdentityService* scripted = host.RegisterScripted();
  scripted->answer = c.answer;
  scripted->answer_column = c.answer_column;
  LogRecordCapture log;
  CcomputerInfo info(&host.service);

  info.getComputerInfo(12, "T1");

  EXPECT_EQ(c.ip, info.GetIp());
  EXPECT_EQ(c.mac, info.GetMac());
  EXPECT_EQ(c.disk, info.GetDiskNo());
  const std::vector<LogRecordFields> records = log.parsed();
  // Exactly one record is required, so an outcome that logged twice would fail too; it also guards
  // the index 0 below.
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(c.level, records[0].level);
  EXPECT_EQ(c.line, records[0].line);
  EXPECT_EQ(c.body, records[0].body);
  EXPECT_EQ(kCommParamSource, records[0].source);
  host.ExpectAllReleased(2);
}

// Writes opening tags only: Nested("a", 3) gives "<a><a><a>".
std::string Nested(const std::string& element, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<" + element + ">";
  return text;
}

// A std::string, so the table can append literals with +. It must stand before the table, since
// objects of one source file that need dynamic initialization are set up in the order of their
// definition.
const std::string kTrace = kIdentityTrace;
// The ERROR body is a message followed by the answer as received, so without the answer column
// nothing follows it. Entities are decoded in the values: "1&amp;2" is read, and traced, as "1&2".
// The 1189 records do not repeat the rejected text.
const AnswerCase kAnswerCases[] = {
    {"OnlyIp", "<schematask ip=\"10.0.0.1\"/>", true, "10.0.0.1", "", "", "DEBUG", 1164,
     kTrace + "getComputerInfo(12,T1) ip=10.0.0.1;mac=;diskNo="},
    {"EntitiesAndEmptyValue", "<schematask ip=\"1&amp;2\" mac=\"\" harddisk=\"X\">body</schematask>",
     true, "1&2", "", "X", "DEBUG", 1164, kTrace + "getComputerInfo(12,T1) ip=1&2;mac=;diskNo=X"},
    {"NoSchemaTask", "<other ip=\"1\"/>", true, "", "", "", "ERROR", 1148,
     "没有schematask节点；<other ip=\"1\"/>"},
    {"SchemaTaskNotTopLevel", "<out><schematask ip=\"1\"/></out>", true, "", "", "", "ERROR", 1148,
     "没有schematask节点；<out><schematask ip=\"1\"/></out>"},
    {"NamesAreCaseSensitive", "<SchemaTask ip=\"1\"/>", true, "", "", "", "ERROR", 1148,
     "没有schematask节点；<SchemaTask ip=\"1\"/>"},
    {"NoAnswerColumn", "<schematask ip=\"1\"/>", false, "", "", "", "ERROR", 1148,
     "没有schematask节点；"},
    {"NotXml", "<schematask ip=\"1\"", true, "", "", "", "DEBUG", 1189,
     kTrace + "getComputerInfo Error! "},
    {"TooDeep", "<schematask ip=\"1\">" + Nested("a", 1000), true, "", "", "", "DEBUG", 1189,
     kTrace + "getComputerInfo Error! "},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommParamComputerInfoAnswer, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                           return std::string(info.param.name);
                         });

// The same CcomputerInfo is used for all three calls, since only a second answer can show whether
// earlier text is kept. The values go from 1, 2, 3 to 1, M, 3, as the second answer carries mac
// alone.
TEST(CommParamComputerInfo, MissingAttributeKeepsItsEarlierText) {
  IdentityHost host;
  ScriptedIdentityService* scripted = host.RegisterScripted();
  scripted->answer = "<schematask ip=\"1\" mac=\"2\" harddisk=\"3\"/>";
  LogRecordCapture log(2);
  CcomputerInfo info(&host.service);
  info.getComputerInfo(12, "T1");

  scripted->answer = "<schematask mac=\"M\"/>";
  info.getComputerInfo(12, "T1");
  EXPECT_EQ("1", info.GetIp());
  EXPECT_EQ("M", info.GetMac());
  EXPECT_EQ("3", info.GetDiskNo());

  // An unreadable answer changes nothing either.
  scripted->answer = "not xml <";
  info.getComputerInfo(12, "T1");
  EXPECT_EQ("1", info.GetIp());
  EXPECT_EQ("M", info.GetMac());
  // Three calls with two messages each; the unreadable answer releases its pair as well.
  host.ExpectAllReleased(6);
}

}  // namespace
