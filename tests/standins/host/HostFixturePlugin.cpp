// Test fixture: a stand-in strategy plug-in that the host program loads in
// the host's tests.  It exports the six entry points, records every call in
// "fixture-trace.txt" in the current directory (the host's working
// directory), and uses the host the way a real plug-in does: the scheme
// parameter document, the computer-identity call (3303) and the event log.
//
// Words in the start text switch on behaviours of the scheme:
//   fail-start        OnStart returns -1
//   identity-other    the 3303 request names scheme id + 1000
//   unknown-function  the first Run calls function 4242
//   price-call        the first Run asks the theoretical price (5016) of
//                     one option
//   leak              the first Run asks for a message and never destroys it
//   misuse            the first Run misuses a message and a reader
//   log-runs          each Run writes a warning to the event log
//   run-fails         Run returns -1
//
// Built without Run when HOST_FIXTURE_WITHOUT_RUN is defined (the test of a
// missing export).
#include <cstdio>
#include <string>

#include "hostapi/ComputerIdentityLayout.h"
#include "hostapi/HostFunctions.h"
#include "hostapi/IServiceInterface.h"
#include "hostapi/PluginExports.h"
#include "hostapi/openapi.h"
#include "platform/mutex.h"

namespace {

// Writes a line to a trace file for each entry-point call and exercises the host from inside those
// calls. OnLoad keeps the host's service pointer in g_service, and the request helpers make and
// send messages through it until OnUnLoad clears it. OnStart reads the parameter document, asks
// for the identity, writes the event log and hands the host a new FixtureScheme as an opaque
// handle. That handle comes back in Run, which counts cycles and triggers the one-off behaviours
// in the first, and in OnStop, which deletes it.
constexpr const char kTraceFile[] = "fixture-trace.txt";

// Borrowed from the host and not deleted here. The request helpers use it directly, so they may
// run only between OnLoad and OnUnLoad.
hostapi::IServiceInterface* g_service = nullptr;

// The function-local static is built on first use, and C++11 makes that thread-safe, so the lock
// exists before the first Trace whatever the order of static initialisation.
platform::Mutex* TraceLock() {
  static platform::Mutex mutex;
  return &mutex;
}

// Line breaks and tabs in recorded texts are written as \n and \t.
std::string Escape(const char* text) {
  // The mark tells a null pointer from an empty text, which leaves nothing in the trace.
  if (text == nullptr) return "(null)";
  std::string out;
  // Works byte by byte, so bytes of multi-byte characters pass through as they are. An "a", a line
  // break and a "b" come out as the four characters a\nb, which keeps one trace entry on one line.
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') {
      out += "\\n";
    } else if (*p == '\t') {
      out += "\\t";
    } else {
      out += *p;
    }
  }
  return out;
}

// Opens and closes the file for each line, so the line is handed to the system before Trace
// returns and survives a later crash of the host. The lock keeps a text and its line break
// together when schemes run on several threads.
void Trace(const std::string& line) {
  platform::MutexLock lock(TraceLock());
  // Append mode keeps earlier lines; binary mode keeps the line ending a single \n on Windows too.
  std::FILE* file = std::fopen(kTraceFile, "ab");
  // A line that cannot be written is dropped, so tracing does not change what an entry point
  // returns.
  if (file == nullptr) return;
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  std::fclose(file);
}

// State of one started scheme. OnStart creates it, the host only carries its address, and OnStop
// deletes it.
struct FixtureScheme {
  int host_handle = 0;
  std::string start;
  // Counts the current Run as well, so it is 1 during the first one.
  int cycles = 0;

  // Looks for a substring, not a whole word: a start text with "run-fails-not" would also switch
  // on "run-fails".
  bool Has(const char* word) const { return start.find(word) != std::string::npos; }
};

// Takes the buffer and gives it back before Destroy, because the message may not be used after
// that.
void Release(hostapi::IMessage* message) {
  if (message == nullptr) return;
  void* buffer = message->TakeBuffer();
  message->ReleaseBuffer(buffer);
  message->Destroy();
}

// Sends one text column holding the request document: head, scheme id, middle, task name, tail.
// Both messages are released whatever the result.
void AskIdentity(int scheme_id, const char* task_name) {
  hostapi::IMessage* request = g_service->NewMessage(hostapi::kPluginMessageKind);
  hostapi::IMessage* reply = g_service->NewMessage(hostapi::kPluginMessageKind);
  std::string text = std::string(hostapi::kIdentityRequestHead) + std::to_string(scheme_id) +
                     hostapi::kIdentityRequestMiddle + task_name +
                     hostapi::kIdentityRequestTail;
  request->StartRequest();
  request->DeclareColumn(hostapi::kIdentityRequestColumn, hostapi::kColumnText,
                         hostapi::kIdentityColumnWidth, hostapi::kIdentityColumnScale);
  request->PutText(text.c_str());
  request->FinishRequest();
  int result = g_service->InvokeService(request, reply, hostapi::kFunctionComputerIdentity,
                                        hostapi::kTimeoutComputerIdentityMs);
  std::string line = "identity result=" + std::to_string(result);
  // The reply is opened only on success; a refusal is traced with its result alone. Escape copies
  // the text, so it no longer depends on the reply when that is released.
  if (result == 0) {
    line += " out=" + Escape(reply->OpenReply()->ReadText(hostapi::kIdentityAnswerColumn));
  }
  Trace(line);
  Release(request);
  Release(reply);
}

// Called only from Run, which HOST_FIXTURE_WITHOUT_RUN removes; the attribute keeps that build
// free of an unused-function warning.
[[maybe_unused]] void CallUnknownFunction() {
  hostapi::IMessage* request = g_service->NewMessage(hostapi::kPluginMessageKind);
  hostapi::IMessage* reply = g_service->NewMessage(hostapi::kPluginMessageKind);
  request->StartRequest();
  request->DeclareColumn("x", hostapi::kColumnInteger, 255, 4);
  request->PutInteger(1);
  request->FinishRequest();
  // The request itself is well formed, so the function number is the only odd thing about the
  // call.
  int result = g_service->InvokeService(request, reply, 4242, 5000);
  Trace("unknown result=" + std::to_string(result));
  Release(request);
  Release(reply);
}

// Sends one row with two columns. Only the result code is traced; the reply is not opened.
[[maybe_unused]] void CallTheoreticalPrice() {
  hostapi::IMessage* request = g_service->NewMessage(hostapi::kPluginMessageKind);
  hostapi::IMessage* reply = g_service->NewMessage(hostapi::kPluginMessageKind);
  request->StartRequest();
  request->DeclareColumn("risk_type", hostapi::kColumnInteger, 255, 4);
  request->DeclareColumn("intercode", hostapi::kColumnText, 255, 4);
  request->PutInteger(0);
  request->PutText("10000001");
  request->FinishRequest();
  int result =
      g_service->InvokeService(request, reply, hostapi::kFunctionTheoreticalPrice, 5000);
  Trace("price result=" + std::to_string(result));
  Release(request);
  Release(reply);
}

// Makes a series of wrong calls on one message and traces at the end, so a "misuse" line shows
// that the host survived them all.
[[maybe_unused]] void Misuse() {
  hostapi::IMessage* message = g_service->NewMessage(hostapi::kPluginMessageKind);
  message->PutText("before any request");
  message->DeclareColumn(nullptr, hostapi::kColumnText, 255, 4);
  // The calls above meet a message without a request; those from here on meet an open one.
  message->StartRequest();
  message->PutInteger(1);  // no columns yet
  message->DeclareColumn("a", 'X', 255, 4);
  message->DeclareColumn("a", hostapi::kColumnText, 255, 4);
  message->PutText(nullptr);
  message->FinishRequest();
  message->PutText("after the finish");
  hostapi::IReplyReader* reader = message->OpenReply();
  std::string first = Escape(reader->ReadText(nullptr));
  // The request holds at most the one row begun by the null text, so the first step leaves it and
  // the second goes beyond the end.
  reader->NextRow();
  reader->NextRow();  // past the end
  std::string past = Escape(reader->ReadText("a"));
  int bad_call = g_service->InvokeService(nullptr, message, hostapi::kFunctionComputerIdentity,
                                          hostapi::kTimeoutComputerIdentityMs);
  // The address of a local string stands for a buffer that TakeBuffer did not hand out.
  int foreign = message->ReleaseBuffer(&first);
  Release(message);
  Trace("misuse null-column='" + first + "' past-end='" + past +
        "' bad-call=" + std::to_string(bad_call) + " foreign-release=" +
        std::to_string(foreign));
}

}  // namespace

extern "C" {

VEXA_PLUGIN_API void VEXA_HOST_CALL OnLoad(void* serviceInterface) {
  // The cast from void* is unchecked: the host must pass exactly an IServiceInterface pointer.
  g_service = static_cast<hostapi::IServiceInterface*>(serviceInterface);
  Trace(std::string("OnLoad service=") + (serviceInterface != nullptr ? "set" : "null"));
}

VEXA_PLUGIN_API void VEXA_HOST_CALL OnUnLoad(void) {
  Trace("OnUnLoad");
  g_service = nullptr;
}

// Returns 0 with the new handle stored, or -1 with the handle slot left as it was.
VEXA_PLUGIN_API int VEXA_HOST_CALL OnStart(int hostHandle, int schemeId,
                                           const char* taskName,
                                           const char* startParams,
                                           void** schemeHandleOut, int unused) {
  Trace("OnStart handle=" + std::to_string(hostHandle) + " scheme=" +
        std::to_string(schemeId) + " task=" + Escape(taskName) + " start=" +
        Escape(startParams) + " unused=" + std::to_string(unused));
  std::string start = startParams != nullptr ? startParams : "";

  char* document = nullptr;
  // The document pointer starts as null, so "(null)" in the trace means the host supplied no text.
  int result = PvGetSchemaParameter(hostHandle, &document);
  Trace("param result=" + std::to_string(result) + " text=" + Escape(document));
  // PvFree gets the pointer's address and can clear it; the next line records whether it did.
  PvFree(&document);
  Trace(std::string("freed ") + (document == nullptr ? "null" : "kept"));

  if (g_service != nullptr) {
    // With "identity-other", scheme 12 asks as scheme 1012.
    bool other = start.find("identity-other") != std::string::npos;
    AskIdentity(other ? schemeId + 1000 : schemeId, taskName != nullptr ? taskName : "");
  }
  int logged = PvWriteEventLog(hostHandle, hostapi::kEventSuccess, "方案启动",
                               (std::string("方案启动成功：") + taskName).c_str());
  Trace("eventlog result=" + std::to_string(logged));
  // Checked last, so a failing start has still made and traced all its host calls, and no scheme
  // has been allocated yet.
  if (start.find("fail-start") != std::string::npos) return -1;
  auto* scheme = new FixtureScheme;
  scheme->host_handle = hostHandle;
  scheme->start = start;
  *schemeHandleOut = scheme;
  return 0;
}

#ifndef HOST_FIXTURE_WITHOUT_RUN
VEXA_PLUGIN_API int VEXA_HOST_CALL Run(int unused1, int unused2, void* schemeHandle) {
  auto* scheme = static_cast<FixtureScheme*>(schemeHandle);
  if (scheme == nullptr) {
    Trace("Run null");
    return -1;
  }
  ++scheme->cycles;
  Trace("Run handle=" + std::to_string(scheme->host_handle) + " cycle=" +
        std::to_string(scheme->cycles) + " unused=" + std::to_string(unused1) + "," +
        std::to_string(unused2));
  // With several words in the start text, these run in the order written here.
  if (scheme->cycles == 1) {
    if (scheme->Has("unknown-function")) CallUnknownFunction();
    if (scheme->Has("price-call")) CallTheoreticalPrice();
    // The pointer is dropped on purpose, which leaves the host with one message created but not
    // destroyed.
    if (scheme->Has("leak")) g_service->NewMessage(hostapi::kPluginMessageKind);
    if (scheme->Has("misuse")) Misuse();
  }
  if (scheme->Has("log-runs")) {
    std::string text = "第" + std::to_string(scheme->cycles) + "轮";
    PvWriteEventLog(scheme->host_handle, hostapi::kEventWarning, "运行", text.c_str());
  }
  // Decided last, so a failing Run has still done everything above.
  return scheme->Has("run-fails") ? -1 : 0;
}
#endif

// Accepts a null handle: it traces zeros, and deleting null does nothing. The trace has to come
// before the delete because it reads the scheme.
VEXA_PLUGIN_API void VEXA_HOST_CALL OnStop(int unused1, int unused2, void* schemeHandle) {
  auto* scheme = static_cast<FixtureScheme*>(schemeHandle);
  Trace("OnStop handle=" + std::to_string(scheme != nullptr ? scheme->host_handle : 0) +
        " cycles=" + std::to_string(scheme != nullptr ? scheme->cycles : 0) + " unused=" +
        std::to_string(unused1) + "," + std::to_string(unused2));
  delete scheme;
}

// Receives no scheme handle, so it only records its arguments and reports success.
VEXA_PLUGIN_API int VEXA_HOST_CALL OnReceive(int unused1, const char* taskName,
                                             const char* params, int unused2) {
  Trace("OnReceive task=" + Escape(taskName) + " params=" + Escape(params) + " unused=" +
        std::to_string(unused1) + "," + std::to_string(unused2));
  return 0;
}

}  // extern "C"
