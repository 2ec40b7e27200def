// One run of the host: attaches to openapi, loads the plug-in, calls OnLoad
// with the service interface, starts the configured schemes, runs their
// cycles and delivers their messages, stops them, unloads the plug-in and
// reports what the plug-in left behind (message objects not destroyed, bad
// uses of the host's objects).
#ifndef STANDINS_HOST_PROGRAM_HOSTSESSION_H_
#define STANDINS_HOST_PROGRAM_HOSTSESSION_H_

#include <functional>
#include <string>
#include <vector>

#include "config/HostConfig.h"
#include "eventlog/EventLog.h"
#include "message/MisuseReport.h"
#include "program/CycleRecord.h"
#include "program/PluginLibrary.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "tasks/TaskTable.h"

namespace host {

class HostSession {
 public:
  // `config` is not owned and outlives the session.  Event-log lines for
  // the terminal go to `terminal` in `terminal_encoding`.
  HostSession(const HostConfig& config, std::string terminal_encoding,
              EventLog::TerminalOutput terminal);
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
  ~HostSession();

  // Register back-end services here before Run.
  ServiceRegistry* services() { return &services_; }
  const TaskTable* tasks() const { return &tasks_; }
  EventLog* event_log() { return &event_log_; }

  // Called between cycles; true ends the run (e.g. after Ctrl-C).
  void SetStopCheck(std::function<bool()> stop_requested);

  // Each cycle's start and end go to `record` (not owned; nullptr: none).
  void SetCycleRecord(CycleRecord* record) { cycle_record_ = record; }

  // Runs the whole session.  Returns an exit status of HostExitCodes.h;
  // `error` explains kExitPlugin and kExitConfig.
  int Run(std::string* error);

 private:
  struct StartedScheme {
    const SchemeConfig* config;
    void* scheme_handle;
  };

  bool Attach(std::string* error);
  void StartSchemes();
  void RunCycles();
  // One cycle of one scheme: its messages of the cycle, then Run.
  void RunCycle(const StartedScheme& scheme, int cycle);
  // The loop of one scheme on its own thread.
  void RunSchemeLoop(const StartedScheme& scheme);
  // Waits the period between two cycles; false when a stop was requested.
  bool WaitPeriod();
  bool CycleAllowed(int cycle) const;
  void StopSchemes();
  // Reports leftovers and bad uses; returns the exit status.
  int Report();
  void Note(char type, const std::string& text);

  static int SchemaParameterCallback(void* context, int host_handle,
                                     const char** document, std::size_t* length);
  static int WriteEventLogCallback(void* context, int host_handle, char event_type,
                                   const char* title, const char* message);

  const HostConfig& config_;
  TaskTable tasks_;
  EventLog event_log_;
  MisuseReport misuse_;
  ServiceRegistry services_;
  HostServiceInterface service_interface_;
  PluginLibrary plugin_;
  std::vector<StartedScheme> started_;
  std::function<bool()> stop_requested_;
  CycleRecord* cycle_record_ = nullptr;
  bool attached_ = false;
};

}  // namespace host

#endif  // STANDINS_HOST_PROGRAM_HOSTSESSION_H_
