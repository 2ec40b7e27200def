/*
 * Records what reaches the host's event log by attaching callbacks to the openapi library and
 * appending each entry to a process-wide list, which is emptied when a HostEventLog is built and
 * again when it goes, so two must not overlap.
 */
#include "EventLogTestSupport.h"

#include <cstddef>

#include "openapi/OpenApiHost.h"

namespace eventlogtest {
namespace {

std::vector<HostEntry>& Entries() {
  static std::vector<HostEntry> entries;
  return entries;
}

int NoDocument(void*, int, const char** document, std::size_t* length) {
  *document = nullptr;
  *length = 0;
  return kPvUnknownTask;
}

int KeepEntry(void*, int handle, char type, const char* title, const char* message) {
  Entries().push_back(HostEntry{handle, type, title, message});
  return 0;
}

}  // namespace

HostEventLog::HostEventLog() {
  Entries().clear();
  PvHostCallbacks callbacks{};
  callbacks.context = nullptr;
  callbacks.schemaParameter = NoDocument;
  callbacks.writeEventLog = KeepEntry;
  attached_ = PvHostAttach(&callbacks) == 0;
}

HostEventLog::~HostEventLog() {
  // Detaches only what this object itself attached.
  if (attached_) PvHostDetach();
  Entries().clear();
}

const std::vector<HostEntry>& HostEventLog::entries() const { return Entries(); }

}  // namespace eventlogtest
