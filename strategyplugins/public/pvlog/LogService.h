// The log service that the legacy logger hands its messages to.  It is an
// outside component: a factory gives the logger named "cloud.dlog", whose
// records carry a text and a second field and are written with a level.
// Nothing is attached by default, and then every legacy message is dropped;
// AttachMainLogSink (PVLogMainSink.h) attaches the system's own sink.
#ifndef STRATEGYPLUGINS_PUBLIC_PVLOG_LOGSERVICE_H_
#define STRATEGYPLUGINS_PUBLIC_PVLOG_LOGSERVICE_H_

#include <cstddef>

// Levels of legacy messages.
constexpr int kPVLogLevelDebug = 0;
constexpr int kPVLogLevelWarn = 2;
constexpr int kPVLogLevelError = 3;
// Used only to report that a write failed.
constexpr int kPVLogLevelFailure = 4;

// The name of the logger the legacy logger asks the factory for.
extern const char kLegacyLoggerName[];

// One message on its way to the service.
class ILogServiceRecord {
 public:
  virtual ~ILogServiceRecord() = default;
  // The message text: `length` bytes (the text is also NUL-terminated).
  virtual void SetText(const char* text, std::size_t length) = 0;
  // The second field, taken from the auxiliary service ("" without one).
  virtual void SetContext(const char* value) = 0;
};

// A named logger of the service.
class ILogService {
 public:
  virtual ~ILogService() = default;
  // A new empty record, or nullptr when none can be had.
  virtual ILogServiceRecord* NewRecord() = 0;
  // Writes `record` at `level` (kPVLogLevel...).
  virtual void Write(ILogServiceRecord* record, int level) = 0;
  // Gives back a record obtained from NewRecord.
  virtual void Release(ILogServiceRecord* record) = 0;
};

// Gives the loggers of the service by name.
class ILogServiceFactory {
 public:
  virtual ~ILogServiceFactory() = default;
  // The logger named `name`, or nullptr.  The logger outlives the factory's
  // attachment.
  virtual ILogService* GetLogger(const char* name) = 0;
};

// Supplies the value stored in each record's second field.
class ILogAuxiliaryService {
 public:
  virtual ~ILogAuxiliaryService() = default;
  // A NUL-terminated text that stays valid until the record is written.
  virtual const char* Value() = 0;
};

// Attaches `factory` (not owned; nullptr detaches) for the whole process and
// forgets the logger obtained from the previous one.  Returns the previous
// factory.  REQUIRES: no legacy message is being written meanwhile (called
// while the library loads, or by tests).
ILogServiceFactory* SetLogServiceFactory(ILogServiceFactory* factory);

// Attaches the auxiliary service (not owned; nullptr detaches).  Returns the
// previous one.  Same requirement as SetLogServiceFactory.
ILogAuxiliaryService* SetLogAuxiliaryService(ILogAuxiliaryService* service);

// The "cloud.dlog" logger: the one obtained earlier, or else asked from the
// attached factory now.  nullptr when there is no factory or it gives none.
ILogService* LegacyLogService();

// The attached auxiliary service, or nullptr.
ILogAuxiliaryService* LegacyLogAuxiliaryService();

#endif  // STRATEGYPLUGINS_PUBLIC_PVLOG_LOGSERVICE_H_
