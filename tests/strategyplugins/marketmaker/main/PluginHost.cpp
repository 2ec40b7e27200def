/*
 * Runs a plug-in library inside the test process and gathers what a test later compares.
 * PluginHost passes itself to openapi as the callback context, so a call from the plug-in comes
 * back through a static function to the task table or the event list of that one object. A test
 * calls Load, then OnLoad, then Start, and reads the results from events(), the bad-use report and
 * the log files on disk. The free functions build the XML that a task hands out and pick the
 * plug-in's records out of its log text.
 */
#include "PluginHost.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "identity/ComputerIdentityService.h"
#include "hostapi/HostFunctions.h"
#include "openapi/OpenApiHost.h"
#include "platform/dynamic_library.h"
#include "text/XmlText.h"

namespace plugintest {

const char kHostIp[] = "10.20.30.40";
const char kHostMac[] = "00-1A-2B-3C-4D-5E";
const char kHostDisk[] = "1A2B3C4D";

// The number before the comma arrives in the scheme as iRespMinAmount, here 10.
const char kStartText[] =
    "10,0|0.05|0.06|0.07|0.08;1|0.04|0.05|0.06|0.07;2|0.03|0.04|0.05|0.06;"
    "3|0.02|0.03|0.04|0.05;4|0.01|0.02|0.03|0.04;5|0.01|0.01|0.02|0.03";

namespace {

const char kLogFilePrefix[] = "CVexaMakeMarket.";
const char kLogFileSuffix[] = ".log";
// Width of a record's level name.
constexpr std::size_t kLevelWidth = 6;

// Binary mode keeps the bytes as written, so comparisons see the real line ends. A file that
// cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// `basicParam` goes in unescaped, so it must hold no quote, ampersand or less-than sign.
std::string ParameterDocument(const std::string& schemaId, const std::string& basicParam) {
  return "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
         "<SchemaParameter>\n"
         "  <ErrorMsg code=\"0\" msg=\"\"/>\n"
         "  <GENERAL_PARAM L_SCHEMA_ID=\"" + schemaId + "\" VC_SCHEMA_NAME=\"做市\" "
         "L_STRATEGY_ID=\"2\" L_FUND_ID=\"1\" L_ASSET_ID=\"11\" L_BASECOMBI_ID=\"1001\" "
         "L_ADD_OPERATOR=\"7\" VC_RUNTIME_PERIOD=\"09:30-15:00\"/>\n"
         "  <STRATEGY_PARAM BasicParam=\"" + basicParam + "\" "
         "GatherStrategy=\"&lt;EntrustModel&gt;3&lt;/EntrustModel&gt;\"/>\n"
         "</SchemaParameter>\n";
}

std::string ParameterDocument(const std::string& schemaId, const std::string& combiId,
                              const std::string& basicParam,
                              const std::vector<std::pair<std::string, std::string>>& texts) {
  std::string strategy = "BasicParam=\"" + basicParam + "\"";
  for (const auto& text : texts) {
    // Only these texts are escaped, because they hold markup of their own; `basicParam` above is
    // inserted as it stands.
    strategy += " " + text.first + "=\"" + host::EscapeXmlAttribute(text.second) + "\"";
  }
  return "<?xml version=\"1.0\" encoding=\"GBK\"?>\n"
         "<SchemaParameter>\n"
         "  <ErrorMsg code=\"0\" msg=\"\"/>\n"
         "  <GENERAL_PARAM L_SCHEMA_ID=\"" + schemaId + "\" VC_SCHEMA_NAME=\"做市\" "
         "L_STRATEGY_ID=\"2\" L_FUND_ID=\"1\" L_ASSET_ID=\"11\" L_BASECOMBI_ID=\"" + combiId +
         "\" L_ADD_OPERATOR=\"1\" VC_RUNTIME_PERIOD=\"09:30-15:00\"/>\n"
         "  <STRATEGY_PARAM " + strategy + "/>\n"
         "</SchemaParameter>\n";
}

std::string BadUseReport(const host::MisuseReport& misuse,
                         const host::HostServiceInterface& service) {
  std::string report;
  for (const std::string& description : misuse.descriptions()) report += description + "\n";
  // The report may count more misuses than it describes: a count of 12 with 10 descriptions adds
  // "2 more bad uses".
  const int unlisted = misuse.count() - static_cast<int>(misuse.descriptions().size());
  if (unlisted > 0) report += std::to_string(unlisted) + " more bad uses\n";
  for (int serial : service.LeftoverMessages()) {
    report += "message " + std::to_string(serial) + " was never destroyed\n";
  }
  return report;
}

// service_ keeps pointers to services_ and misuse_, which are declared before it and so are built
// earlier and destroyed later. Keep that order of members.
PluginHost::PluginHost() : service_(&services_, &misuse_), attached_(false) {
  PvHostCallbacks callbacks{};
  callbacks.context = this;
  callbacks.schemaParameter = &PluginHost::SchemaParameter;
  callbacks.writeEventLog = &PluginHost::WriteEventLog;
  attached_ = PvHostAttach(&callbacks) == 0;
  // This check does not stop the constructor, so attached_ also tells the destructor whether there
  // is an attachment of its own to undo.
  EXPECT_TRUE(attached_) << "another host is attached to openapi";
  host::MachineIdentity identity{kHostIp, kHostMac, kHostDisk};
  services_.Register(hostapi::kFunctionComputerIdentity,
                     std::make_unique<host::ComputerIdentityService>(&tasks_, identity));
}

PluginHost::~PluginHost() {
  // The plug-in goes first, while its calls into openapi still find this host.
  plugin_.Unload();
  if (attached_) PvHostDetach();
}

bool PluginHost::Load(const std::string& path, std::string* error) {
  // A second reference that is never given back keeps the library, and the
  // process-wide objects it made, mapped until the process ends.
  static platform::LibraryHandle kept = platform::LoadLibraryFile(path);
  // The static is set on the first call alone, so later hosts in the same process reuse that
  // result, and plugin_ takes a reference of its own below.
  if (kept == nullptr) {
    *error = platform::LastLibraryError();
    return false;
  }
  return plugin_.Load(path, error);
}

void PluginHost::OnLoad() {
  // The pointer is converted to the interface type before it becomes void*, since a void* can only
  // be cast back correctly to the type it was made from.
  hostapi::IServiceInterface* service = &service_;
  plugin_.on_load(static_cast<void*>(service));
}

int PluginHost::Start(const TaskSpec& task, const char* startParams, void** handleOut) {
  host::TaskRecord record;
  record.handle = task.handle;
  record.scheme_id = task.scheme_id;
  record.task_name = task.task_name;
  record.parameter_document = task.document;
  record.parameter_result = task.parameter_result;
  // The task must be running before on_start, because SchemaParameter refuses a handle that is
  // not.
  EXPECT_TRUE(tasks_.Start(record)) << "handle " << task.handle << " is in use";
  int result = plugin_.on_start(task.handle, task.scheme_id, task.task_name.c_str(),
                                startParams, handleOut, 0);
  // After a success the task stays running in the table, even once a test has called the plug-in's
  // on_stop.
  if (result != 0) tasks_.Stop(task.handle);
  return result;
}

std::vector<EventEntry> PluginHost::events() const {
  // The list is copied under the lock, as plug-in threads may be appending to it; callers such as
  // failures() then walk their own copy.
  platform::MutexLock lock(&mutex_);
  return events_;
}

std::vector<std::string> PluginHost::failures(int handle) const {
  std::vector<std::string> lines;
  for (const EventEntry& entry : events()) {
    if (entry.handle == handle && entry.type == hostapi::kEventFailure) {
      lines.push_back(entry.title + " / " + entry.message);
    }
  }
  return lines;
}

int PluginHost::SchemaParameter(void* context, int hostHandle, const char** document,
                                std::size_t* length) {
  auto* self = static_cast<PluginHost*>(context);
  const host::TaskRecord* record = self->tasks_.Find(hostHandle);
  // A stopped task is answered like an unknown one, with a null document.
  if (record == nullptr || !self->tasks_.IsRunning(hostHandle)) {
    *document = nullptr;
    *length = 0;
    return kPvUnknownTask;
  }
  *document = record->parameter_document.data();
  *length = record->parameter_document.size();
  // The document is handed out even with a failing result: for -5 and "no such scheme" the
  // plug-in's error record quotes that text. The pointer leads into the task's record and is no
  // copy.
  return record->parameter_result;
}

int PluginHost::WriteEventLog(void* context, int hostHandle, char eventType,
                              const char* title, const char* message) {
  auto* self = static_cast<PluginHost*>(context);
  platform::MutexLock lock(&self->mutex_);
  // Both texts are copied into strings, so they must not be null, and the caller's buffers may
  // change afterwards.
  self->events_.push_back(EventEntry{hostHandle, eventType, title, message});
  return 0;
}

std::vector<std::string> PluginLogFiles() {
  std::vector<std::string> files;
  std::error_code error;
  // With the error code given, a missing log folder yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("log", error)) {
    const std::string name = entry.path().filename().string();
    // sizeof counts the closing zero, so ".log" is 5 and the comparison takes the last 4
    // characters.
    if (name.rfind(kLogFilePrefix, 0) == 0 && name.size() > sizeof kLogFileSuffix &&
        name.compare(name.size() - (sizeof kLogFileSuffix - 1), std::string::npos,
                     kLogFileSuffix) == 0) {
      files.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified; sorting makes the joined text and files.back() predictable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string PluginLogText() {
  std::string text;
  for (const std::string& file : PluginLogFiles()) text += ReadWholeFile(file);
  return text;
}

std::string RecordTail(const std::string& level, const std::string& body,
                       const std::string& source, int line) {
  std::string padded = level;
  // "WARN" gets two spaces and "DEBUG" one; a longer level is not cut.
  if (padded.size() < kLevelWidth) padded.append(kLevelWidth - padded.size(), ' ');
  return padded + body + " - " + source + ":" + std::to_string(line) + "\n";
}

int CountOf(const std::string& text, const std::string& part) {
  // An empty part would match at the same place for ever, as the search moves on by its length.
  // Matches do not overlap: "aa" occurs once in "aaa".
  if (part.empty()) return 0;
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace plugintest
