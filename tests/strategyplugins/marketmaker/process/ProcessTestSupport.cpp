/*
 * Backs the fixtures with one process-wide list of event-log entries. Constructing a HostEventLog
 * empties that list and registers callbacks with the openapi library; KeepEntry then appends under
 * the mutex, and entries() returns a copy taken under the same lock. Because the list is shared, a
 * second HostEventLog also clears what the first one kept.
 */
#include "ProcessTestSupport.h"

#include <cstddef>

#include "openapi/OpenApiHost.h"
#include "platform/mutex.h"

namespace processtest {
namespace {

struct Kept {
  platform::Mutex mutex;
  std::vector<HostEntry> entries;
};

Kept& Store() {
  static Kept kept;
  return kept;
}

int NoDocument(void*, int, const char** document, std::size_t* length) {
  *document = nullptr;
  *length = 0;
  return kPvUnknownTask;
}

int KeepEntry(void*, int handle, char type, const char* title, const char* message) {
  platform::MutexLock lock(&Store().mutex);
  Store().entries.push_back(HostEntry{handle, type, title, message});
  return 0;
}

}  // namespace

std::vector<Record> CapturedLog::Find(const std::string& level, const std::string& text) const {
  std::vector<Record> found;
  for (const Record& record : records()) {
    if (record.level == level && record.body.find(text) != std::string::npos) {
      found.push_back(record);
    }
  }
  return found;
}

HostEventLog::HostEventLog() {
  {
    // The inner block gives the lock back before the attach, since KeepEntry takes the same one.
    platform::MutexLock lock(&Store().mutex);
    Store().entries.clear();
  }
  PvHostCallbacks callbacks{};
  callbacks.schemaParameter = NoDocument;
  callbacks.writeEventLog = KeepEntry;
  attached_ = PvHostAttach(&callbacks) == 0;
}

HostEventLog::~HostEventLog() {
  // An attach that returned anything but 0 has nothing to detach.
  if (attached_) PvHostDetach();
}

std::vector<HostEntry> HostEventLog::entries() const {
  platform::MutexLock lock(&Store().mutex);
  return Store().entries;
}

BaseParam MakeBaseParam(int runStrategy, const std::string& market, int entrustInterval,
                        int revokeInterval) {
  BaseParam param;
  param.iRunStrategy = runStrategy;
  param.iEntrustInterval = entrustInterval;
  param.iRevokeInterval = revokeInterval;
  param.szMarketNo = market;
  param.szSchemaId = "101";
  return param;
}

}  // namespace processtest
