/*
 * Keeps one process-wide service pointer in an atomic created on first use; storing replaces the
 * previous pointer without releasing it.
 */
#include "main/PluginState.h"

#include <atomic>

namespace {

std::atomic<hostapi::IServiceInterface*>& StoredServiceInterface() {
  static std::atomic<hostapi::IServiceInterface*> service(nullptr);
  return service;
}

}  // namespace

hostapi::IServiceInterface* PluginServiceInterface() {
  return StoredServiceInterface().load();
}

void SetPluginServiceInterface(hostapi::IServiceInterface* service) {
  StoredServiceInterface().store(service);
}
