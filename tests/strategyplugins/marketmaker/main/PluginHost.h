// The real plug-in library loaded into the host stand-in's own parts: its
// task table, service interface with the ledger of message objects, the
// computer-identity service 3303 and the openapi library that answers
// PvGetSchemaParameter and keeps what PvWriteEventLog is given.  The test's
// current directory is a scratch folder with log/ and if-config.xml, and
// the plug-in's own log files are read back from there.
#ifndef TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINHOST_H_
#define TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINHOST_H_

#include <string>
#include <utility>
#include <vector>

#include "message/MisuseReport.h"
#include "program/PluginLibrary.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace plugintest {

// What the identity service answers.
extern const char kHostIp[];
extern const char kHostMac[];
extern const char kHostDisk[];

// A start text the plug-in accepts.
extern const char kStartText[];

// One event-log entry as the host received it (texts in GBK).
struct EventEntry {
  int handle = 0;
  char type = 0;
  std::string title;
  std::string message;
};

// One task of the host.
struct TaskSpec {
  int handle = 1001;
  int scheme_id = 101;
  std::string task_name = "T1";
  std::string document;      // what PvGetSchemaParameter hands out
  int parameter_result = 0;  // and its result
};

// A parameter document with ErrorMsg code 0, GENERAL_PARAM (L_SCHEMA_ID
// `schemaId`, L_ADD_OPERATOR 7) and STRATEGY_PARAM holding `basicParam`.
std::string ParameterDocument(const std::string& schemaId, const std::string& basicParam);

// The same with STRATEGY_PARAM's strategy texts given by attribute name
// ("GatherStrategy", "PriceModify", "RatioModify", "RespRatioModify"), each
// escaped for the attribute; `combiId` is GENERAL_PARAM's L_BASECOMBI_ID.
std::string ParameterDocument(const std::string& schemaId, const std::string& combiId,
                              const std::string& basicParam,
                              const std::vector<std::pair<std::string, std::string>>& texts);

// Every bad use of the host's objects that `misuse` recorded (a message
// destroyed without its buffer taken and released, a foreign pointer, ...)
// and every message object of `service` still alive, one per line; empty
// when the plug-in used the host as it must.  The plug-in tests check it
// after every run.
std::string BadUseReport(const host::MisuseReport& misuse,
                         const host::HostServiceInterface& service);

class PluginHost {
 public:
  // Attaches to openapi (fails the test when another host is attached) and
  // registers service 3303.
  PluginHost();
  // Detaches.  The plug-in library stays mapped until the process ends.
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Loads the plug-in at `path` (kept mapped for the process's lifetime).
  // Returns false with a message.
  bool Load(const std::string& path, std::string* error);

  host::PluginLibrary& plugin() { return plugin_; }

  // OnLoad with the service interface.
  void OnLoad();
  // Enters the task as started (as the host does before OnStart) and calls
  // OnStart with `startParams` (null allowed).  The task is marked stopped
  // again when OnStart fails.
  int Start(const TaskSpec& task, const char* startParams, void** handleOut);

  // The host's services, for registering the back-end ones as the host
  // program does.
  host::ServiceRegistry* registry() { return &services_; }

  // Makes call `call` of `function` (0: every call) fail with `result`.
  void InjectFault(int function, int call, int result) {
    services_.InjectFault(function, call, result);
  }

  std::vector<EventEntry> events() const;
  // The failure entries the plug-in wrote for `handle`, as "title / text".
  std::vector<std::string> failures(int handle) const;
  // The ledger of message objects.
  int created_messages() const { return service_.created(); }
  std::vector<int> leftover_messages() const { return service_.LeftoverMessages(); }
  // BadUseReport of this host's service interface.
  std::string BadUseReport() const { return plugintest::BadUseReport(misuse_, service_); }

 private:
  static int SchemaParameter(void* context, int hostHandle, const char** document,
                             std::size_t* length);
  static int WriteEventLog(void* context, int hostHandle, char eventType, const char* title,
                           const char* message);

  host::TaskTable tasks_;
  host::MisuseReport misuse_;
  host::ServiceRegistry services_;
  host::HostServiceInterface service_;
  host::PluginLibrary plugin_;
  mutable platform::Mutex mutex_;
  std::vector<EventEntry> events_;
  bool attached_;
};

// Everything the plug-in wrote to its log files (./log/CVexaMakeMarket.*.log)
// so far, files in name order.
std::string PluginLogText();
// The names of those files.
std::vector<std::string> PluginLogFiles();

// The text of one record as it ends in the log: level, body, source and
// line ("DEBUG OnLoad ... - .\fbase_main.cpp:40\n").
std::string RecordTail(const std::string& level, const std::string& body,
                       const std::string& source, int line);

// How often `part` occurs in `text`.
int CountOf(const std::string& text, const std::string& part);

}  // namespace plugintest

#endif  // TESTS_STRATEGYPLUGINS_MARKETMAKER_MAIN_PLUGINHOST_H_
