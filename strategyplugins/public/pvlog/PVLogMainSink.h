// The system's own log service for the legacy logger: each legacy message
// that passes the legacy threshold becomes a record of the main log file,
// at the matching level:
//   debug (0)            -> DEBUG record, function name "pvWriteDebug"
//                           (only when the main threshold lets DEBUG pass)
//   warn (2)             -> WARN record
//   error (3), failure (4) -> ERROR record
// The records name their source "..\public\PVLogMainSink.cpp".  A message
// too long for a record is cut (at a GBK character boundary) so that it
// still appears.
#ifndef STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOGMAINSINK_H_
#define STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOGMAINSINK_H_

#include <cstddef>

class ILogServiceFactory;

// Longest message text a main-log record takes from a legacy message; the
// record's header and closing fit in the rest of its 4000 bytes.
constexpr std::size_t kPVLogMainSinkMaxText = 3600;

// The process-wide factory of the sink (never destroyed).  Its only logger
// is "cloud.dlog".
ILogServiceFactory* MainLogSinkFactory();

// Attaches MainLogSinkFactory() as the legacy logger's log service.  Called
// by OnLoad once the main log file is open.  Returns the previous factory.
ILogServiceFactory* AttachMainLogSink();

// The length of the longest prefix of `text` (`length` bytes, GBK) that is
// at most `limit` bytes and does not end inside a double-byte character.
std::size_t GbkPrefixLength(const char* text, std::size_t length,
                            std::size_t limit);

#endif  // STRATEGYPLUGINS_PUBLIC_PVLOG_PVLOGMAINSINK_H_
