/*
 * Adapts the main log to the legacy log service interface. The factory hands out its single
 * service for the expected logger name; a record merely holds the shortened text until Write
 * streams it into a main-log record of the matching level. Factory and service keep no changing
 * state, so they need no lock of their own.
 */
#include "pvlog/PVLogMainSink.h"

#include <cstring>
#include <new>
#include <string>

#include "log/Logging.h"
#include "pvlog/LogService.h"

namespace {

// The function a DEBUG record names: the legacy writer of debug messages.
const char kDebugWriterName[] = "pvWriteDebug";

class MainLogRecord : public ILogServiceRecord {
 public:
  void SetText(const char* text, std::size_t length) override {
    text_.assign(text, GbkPrefixLength(text, length, kPVLogMainSinkMaxText));
  }
  // The second field has no place in a main-log record.
  void SetContext(const char*) override {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class MainLogService : public ILogService {
 public:
  ILogServiceRecord* NewRecord() override {
    return new (std::nothrow) MainLogRecord();
  }

  void Write(ILogServiceRecord* record, int level) override {
    // The cast relies on the record coming from NewRecord of this service.
    const std::string& text = static_cast<MainLogRecord*>(record)->text();
    if (level < kPVLogLevelWarn) {
      // The main threshold is tested here for DEBUG only; WARN and ERROR records are made without
      // a test.
      if (g_logThreshold <= static_cast<int>(LogLevel::kDebug)) {
        LogRecord(__FILE__, __LINE__, kDebugWriterName).stream() << text;
      }
    } else if (level == kPVLogLevelWarn) {
      LogRecord(__FILE__, __LINE__, LogLevel::kWarn).stream() << text;
    } else {
      LogRecord(__FILE__, __LINE__, LogLevel::kError).stream() << text;
    }
  }

  void Release(ILogServiceRecord* record) override { delete record; }
};

class MainLogServiceFactory : public ILogServiceFactory {
 public:
  ILogService* GetLogger(const char* name) override {
    if (name == nullptr || std::strcmp(name, kLegacyLoggerName) != 0) {
      return nullptr;
    }
    return &service_;
  }

 private:
  MainLogService service_;
};

}  // namespace

ILogServiceFactory* MainLogSinkFactory() {
  static MainLogServiceFactory* const factory = new MainLogServiceFactory();
  return factory;
}

ILogServiceFactory* AttachMainLogSink() {
  return SetLogServiceFactory(MainLogSinkFactory());
}

std::size_t GbkPrefixLength(const char* text, std::size_t length,
                            std::size_t limit) {
  if (length <= limit) return length;
  // Walk the characters from the start: a byte 0x81-0xFE leads a
  // double-byte character, anything else stands alone.
  std::size_t end = 0;
  // The second byte of a character can itself lie in 0x81-0xFE, so looking at the cut alone could
  // not tell the halves apart. Example with limit 4 and bytes 41 D6 D0 CE D2: end goes 0, 1, 3;
  // the next character would reach 5, so 3 is returned.
  while (end < limit) {
    const unsigned char byte = static_cast<unsigned char>(text[end]);
    const std::size_t width = (byte >= 0x81 && byte <= 0xFE) ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return end;
}
