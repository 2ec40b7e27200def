#include "program/HostSession.h"

#include <algorithm>
#include <utility>

#include "openapi/OpenApiHost.h"
#include "platform/clock.h"
#include "program/HostExitCodes.h"
#include "program/SchemeThreads.h"
#include "service/CallingScheme.h"

namespace host {
namespace {

// The longest stretch the host sleeps before it looks at the stop check.
constexpr int kSleepSliceMs = 100;

// Handed out by pointer as the document of a failed lookup, so it needs static storage that
// outlives the callback.
constexpr const char kNoSuchTask[] = "no started task has this host handle";

std::string TaskLabel(const SchemeConfig& scheme) {
  return "task " + scheme.task_name + " (handle " + std::to_string(scheme.handle) + ")";
}

// Writes at most `limit` numbers and marks a cut: {4, 7, 9} with limit 2 gives "4, 7, ...", with
// limit 3 "4, 7, 9".
std::string JoinNumbers(const std::vector<int>& numbers, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size() && i < limit; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(numbers[i]);
  }
  if (numbers.size() > limit) text += ", ...";
  return text;
}

}  // namespace

// The event log keeps a pointer to tasks_, and the service interface keeps pointers to services_
// and misuse_. Members are built in the order of the header, so those three must stay declared
// before their users.
HostSession::HostSession(const HostConfig& config, std::string terminal_encoding,
                         EventLog::TerminalOutput terminal)
    : config_(config),
      event_log_(std::move(terminal_encoding), std::move(terminal), &tasks_),
      service_interface_(&services_, &misuse_) {
  misuse_.SetListener([this](const std::string& description) {
    Note('2', "bad use of a host object: " + description);
  });
}

// Covers the early returns of Run, which leave the host attached. The library is released before
// the detach, as at the end of Run; after a complete Run both steps have nothing left to do.
HostSession::~HostSession() {
  plugin_.Unload();
  if (attached_) PvHostDetach();
}

// Without a check, a run with cycles set to 0 has no end. In per-scheme mode the loops call the
// check from several threads at once, so it must allow that.
void HostSession::SetStopCheck(std::function<bool()> stop_requested) {
  stop_requested_ = std::move(stop_requested);
}

void HostSession::Note(char type, const std::string& text) {
  event_log_.WriteHostNote(type, "host", text);
}

bool HostSession::Attach(std::string* error) {
  PvHostCallbacks callbacks{};
  callbacks.context = this;
  callbacks.schemaParameter = &HostSession::SchemaParameterCallback;
  callbacks.writeEventLog = &HostSession::WriteEventLogCallback;
  int result = PvHostAttach(&callbacks);
  if (result != 0) {
    *error = "cannot attach to openapi (result " + std::to_string(result) +
             "): another host is attached in this process";
    return false;
  }
  // Set only on success, so the destructor does not detach a host that this session did not
  // attach.
  attached_ = true;
  return true;
}

// Gives out pointers into the task record without copying, so the record's text must stay
// unchanged while the caller reads it. The configured parameter_result is returned together with
// the document, which lets a configuration make this call fail for one task.
int HostSession::SchemaParameterCallback(void* context, int host_handle,
                                         const char** document, std::size_t* length) {
  auto* session = static_cast<HostSession*>(context);
  const TaskRecord* record = session->tasks_.Find(host_handle);
  if (record == nullptr || !session->tasks_.IsRunning(host_handle)) {
    *document = kNoSuchTask;
    *length = sizeof kNoSuchTask - 1;
    return kPvUnknownTask;
  }
  *document = record->parameter_document.data();
  *length = record->parameter_document.size();
  return record->parameter_result;
}

int HostSession::WriteEventLogCallback(void* context, int host_handle, char event_type,
                                       const char* title, const char* message) {
  auto* session = static_cast<HostSession*>(context);
  // An entry for an unknown handle is shown all the same: nothing the
  // plug-in tells the operator is dropped.
  session->event_log_.Write(host_handle, event_type, title, message);
  // The result reflects only whether the task is running; the entry has been passed to the log
  // either way.
  return session->tasks_.IsRunning(host_handle) ? 0 : kPvUnknownTask;
}

int HostSession::Run(std::string* error) {
  if (!Attach(error)) return kExitPlugin;
  if (!plugin_.Load(config_.plugin_path, error)) return kExitPlugin;
  Note('1', "plug-in loaded: " + config_.plugin_path);
  // Convert to the interface type before the cast to void*: the class has two bases, and the
  // plug-in must get the address of the IServiceInterface part.
  hostapi::IServiceInterface* service_interface = &service_interface_;
  plugin_.on_load(static_cast<void*>(service_interface));
  StartSchemes();
  RunCycles();
  StopSchemes();
  // OnUnLoad comes before Report so that messages the plug-in destroys there do not count as
  // leftovers.
  plugin_.on_unload();
  int status = Report();
  plugin_.Unload();
  PvHostDetach();
  attached_ = false;
  return status;
}

void HostSession::StartSchemes() {
  for (const MessageConfig& message : config_.messages) {
    // With cycles 3, a message for cycle 5 is noted here; with cycles 0 there is no upper limit to
    // check against.
    if (config_.cycles > 0 && message.cycle > config_.cycles) {
      Note('2', "the message of line " + std::to_string(message.line) + " for cycle " +
                    std::to_string(message.cycle) + " is never delivered: only " +
                    std::to_string(config_.cycles) + " cycles run");
    }
  }
  for (const SchemeConfig& scheme : config_.schemes) {
    TaskRecord record;
    record.handle = scheme.handle;
    record.scheme_id = scheme.scheme_id;
    record.task_name = scheme.task_name;
    record.parameter_document = scheme.parameter_document;
    record.parameter_result = scheme.parameter_result;
    // The task is entered before OnStart, because the callbacks answer only for running tasks and
    // the plug-in may call them while it starts. A refused handle skips OnStart altogether.
    if (!tasks_.Start(record)) {
      Note('3', TaskLabel(scheme) + ": the handle is in use; the task is not started");
      continue;
    }
    void* scheme_handle = nullptr;
    int result = plugin_.on_start(scheme.handle, scheme.scheme_id, scheme.task_name.c_str(),
                                  scheme.start_params.c_str(), &scheme_handle, 0);
    if (result != 0) {
      // Takes back the entry made above, so that callbacks for this handle get kPvUnknownTask
      // again.
      tasks_.Stop(scheme.handle);
      Note('3', TaskLabel(scheme) + ": OnStart returned " + std::to_string(result) +
                    "; the task does not run");
      continue;
    }
    // A null handle is only a warning: the scheme is kept, and Run and OnStop receive the null.
    if (scheme_handle == nullptr) {
      Note('2', TaskLabel(scheme) + ": OnStart succeeded but gave a null scheme handle");
    }
    // Points into config_.schemes, which outlives the session.
    started_.push_back(StartedScheme{&scheme, scheme_handle});
    Note('1', TaskLabel(scheme) + " started (scheme " + std::to_string(scheme.scheme_id) + ")");
  }
}

bool HostSession::CycleAllowed(int cycle) const {
  if (stop_requested_ && stop_requested_()) return false;
  return config_.cycles == 0 || cycle <= config_.cycles;
}

// Sleeps in slices so that a stop is noticed early: a period of 250 ms becomes 100, 100 and 50,
// with a check before each slice and one after the last. A period of 0 only checks.
bool HostSession::WaitPeriod() {
  int remaining = config_.period_ms;
  while (remaining > 0) {
    if (stop_requested_ && stop_requested_()) return false;
    int slice = std::min(remaining, kSleepSliceMs);
    platform::CurrentClock()->SleepMilliseconds(static_cast<uint32_t>(slice));
    remaining -= slice;
  }
  return !(stop_requested_ && stop_requested_());
}

void HostSession::RunCycle(const StartedScheme& scheme, int cycle) {
  const SchemeConfig& config = *scheme.config;
  for (const MessageConfig& message : config_.messages) {
    if (message.cycle != cycle || message.task_name != config.task_name) continue;
    int result = plugin_.on_receive(0, config.task_name.c_str(), message.text.c_str(), 0);
    if (result != 0) {
      Note('2', TaskLabel(config) + ": OnReceive returned " + std::to_string(result));
    }
  }
  SetCallingScheme(config.scheme_id);
  const int64_t start = cycle_record_ ? platform::CurrentClock()->NowMicros() : 0;
  int result = plugin_.run(0, 0, scheme.scheme_handle);
  if (cycle_record_) {
    cycle_record_->Add(config.handle, cycle, start, platform::CurrentClock()->NowMicros());
  }
  SetCallingScheme(0);
  if (result != 0) {
    Note('2', TaskLabel(config) + ": cycle " + std::to_string(cycle) + ": Run returned " +
                  std::to_string(result));
  }
}

void HostSession::RunSchemeLoop(const StartedScheme& scheme) {
  for (int cycle = 1; CycleAllowed(cycle); ++cycle) {
    RunCycle(scheme, cycle);
    // Leaves before the wait, so the last cycle is not followed by an idle period: 3 cycles have 2
    // waits.
    if (config_.cycles != 0 && cycle == config_.cycles) break;
    if (!WaitPeriod()) break;
  }
}

void HostSession::RunCycles() {
  if (started_.empty()) return;
  if (config_.threads == ThreadMode::kPerScheme) {
    std::vector<std::function<void()>> jobs;
    for (const StartedScheme& scheme : started_) {
      // `scheme` refers to the element of started_, not to a loop copy, so the job may keep the
      // reference; started_ must not change until RunConcurrently returns.
      jobs.push_back([this, &scheme] { RunSchemeLoop(scheme); });
    }
    RunConcurrently(jobs);
    return;
  }
  for (int cycle = 1; CycleAllowed(cycle); ++cycle) {
    // All schemes finish a cycle before the shared wait, and a stop request takes effect only
    // between rounds.
    for (const StartedScheme& scheme : started_) RunCycle(scheme, cycle);
    if (config_.cycles != 0 && cycle == config_.cycles) break;
    if (!WaitPeriod()) break;
  }
}

void HostSession::StopSchemes() {
  for (const StartedScheme& scheme : started_) {
    // OnStop runs while the task still counts as running, so the plug-in can still read its
    // parameters and log during it.
    plugin_.on_stop(0, 0, scheme.scheme_handle);
    tasks_.Stop(scheme.config->handle);
    Note('1', TaskLabel(*scheme.config) + " stopped");
  }
}

// Leftovers and misuses are checked independently, so both can be noted in one run; either one
// alone gives kExitPluginMisuse.
int HostSession::Report() {
  int created = service_interface_.created();
  std::vector<int> leftovers = service_interface_.LeftoverMessages();
  int misuses = misuse_.count();
  bool clean = true;
  if (!leftovers.empty()) {
    clean = false;
    Note('3', "the plug-in left " + std::to_string(leftovers.size()) + " of its " +
                  std::to_string(created) + " message objects undestroyed (messages " +
                  JoinNumbers(leftovers, 20) + ")");
  }
  if (misuses > 0) {
    clean = false;
    Note('3', "the plug-in misused host objects " + std::to_string(misuses) +
                  " times (the first " + std::to_string(MisuseReport::kMaxKept) +
                  " are listed above)");
  }
  if (clean) {
    Note('1', "plug-in unloaded: " + std::to_string(created) +
                  " message objects created, all destroyed");
    return kExitOk;
  }
  return kExitPluginMisuse;
}

}  // namespace host
