// Fixtures of the order and cancel tests: the host stand-in's real service
// interface and message objects with back-end services registered for the
// test, replies chosen by the test, and a process whose request operations
// build real host messages.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_ORDERTESTSUPPORT_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_ORDERTESTSUPPORT_H_

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/IMessage.h"
#include "message/MisuseReport.h"
#include "message/Packet.h"
#include "process/ProcessBase.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"

namespace processtest {

// One answer of a scripted service: `result` 0 with `reply` written into
// the reply, or a non-zero result (a refused call).
struct ScriptedAnswer {
  int result = 0;
  host::Packet reply;
};

// A reply of one row.  `text` columns first, then `integer` columns.
struct ReplyRow {
  std::vector<std::pair<std::string, std::string>> text;
  std::vector<std::pair<std::string, int>> integer;
};
ScriptedAnswer Answer(const ReplyRow& row);
// An answer without any row (columns declared, no value).
ScriptedAnswer EmptyAnswer();
// A refused call with `result`.
ScriptedAnswer RefusedCall(int result);

// An order reply: the refusal code under `codeColumn` ("ErrCode" or
// "error_no") and its text under `textColumn`, the risk remark, and one
// result line per element of `lines`, counted in EntrustCount.
ScriptedAnswer OrderAnswer(const char* codeColumn, int code, const char* textColumn,
                           const std::string& text, const std::vector<std::string>& lines);
// A cancel reply with `code` and `text`.
ScriptedAnswer CancelAnswer(const char* codeColumn, int code, const char* textColumn,
                            const std::string& text);

// A result line "F0|F1|batch|serial|F4|warning|failed|reason|key".
std::string ResultLine(const std::string& batch, const std::string& serial, int warning,
                       int failed, const std::string& reason, int key);

// A back-end service answering its calls from a script, in order; once the
// script is used up every call gets the last answer again.  It keeps every
// call and request it saw.
class ScriptedService final : public host::BackendService {
 public:
  explicit ScriptedService(std::vector<ScriptedAnswer> script);
  int Handle(const host::ServiceCall& call, const host::Packet& request,
             host::PacketWriter* reply) override;

  std::vector<host::ServiceCall> calls;
  std::vector<host::Packet> requests;

 private:
  std::vector<ScriptedAnswer> script_;
  std::size_t next_ = 0;
};

// The host's service interface over a registry, with its ledger of
// message objects and its report of bad uses.
class TestHost {
 public:
  TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // Registers a scripted service under `function`; it stays owned by the
  // registry.  Returns it, for inspection.
  ScriptedService* Script(int function, std::vector<ScriptedAnswer> script);

  hostapi::IServiceInterface* service() { return &service_; }
  // For registering other back-end services.
  host::ServiceRegistry* registry() { return &registry_; }
  host::HostServiceInterface& ledger() { return service_; }
  const host::MisuseReport& misuse() const { return misuse_; }

  // True when every message the host gave out has been destroyed and
  // nothing was misused; fills `why` otherwise.
  bool Clean(std::string* why) const;

 private:
  host::MisuseReport misuse_;
  host::ServiceRegistry registry_;
  host::HostServiceInterface service_;
};

// The text of column `column` of row `row` of `packet`'s first dataset.
std::string RequestText(const host::Packet& packet, std::size_t row, const std::string& column);

// A test process: its request operations return `result` after building
// real requests with the host's message objects.  The Shanghai and
// futures requests get one text column "vc_inter_code" with one row per
// code of `codes`; the Shenzhen list one such request per code, each from
// the host's NewMessage.
class ScriptedRequestProcess final : public CProcessBase {
 public:
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>* requests) override;
  int GetSiCombiEntrustInParam(hostapi::IMessage* request) override;
  int GetEntrustInParam(hostapi::IMessage* request) override;
  int InitStrategy() override { return 0; }

  int result = 0;
  std::vector<std::string> codes;
  // Where the Shenzhen requests come from; the process's own service
  // interface when null.
  hostapi::IServiceInterface* request_source = nullptr;
  // How often each request operation was asked.
  int requests_asked = 0;

 private:
  void Fill(hostapi::IMessage* request, const std::vector<std::string>& rows);
};

}  // namespace processtest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_PROCESS_ORDERTESTSUPPORT_H_
