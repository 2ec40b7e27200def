#include "pvlog/LogService.h"

#include <atomic>

const char kLegacyLoggerName[] = "cloud.dlog";

namespace {

// The process-wide references.  Written while the library loads; read by
// every legacy write, possibly from several of the host's threads, hence
// atomic.
std::atomic<ILogServiceFactory*> g_factory{nullptr};
std::atomic<ILogService*> g_logger{nullptr};
std::atomic<ILogAuxiliaryService*> g_auxiliary{nullptr};

}  // namespace

ILogServiceFactory* SetLogServiceFactory(ILogServiceFactory* factory) {
  ILogServiceFactory* previous = g_factory.exchange(factory);
  g_logger.store(nullptr);
  return previous;
}

ILogAuxiliaryService* SetLogAuxiliaryService(ILogAuxiliaryService* service) {
  return g_auxiliary.exchange(service);
}

ILogService* LegacyLogService() {
  ILogService* logger = g_logger.load();
  if (logger != nullptr) return logger;
  ILogServiceFactory* factory = g_factory.load();
  if (factory == nullptr) return nullptr;
  logger = factory->GetLogger(kLegacyLoggerName);
  if (logger != nullptr) g_logger.store(logger);
  return logger;
}

ILogAuxiliaryService* LegacyLogAuxiliaryService() { return g_auxiliary.load(); }
