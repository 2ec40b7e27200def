// The event-log writers: every operator message of a scheme goes through
// one of them.  Each composes the message, mirrors it into the log file and
// hands it to the host's PvWriteEventLog.  They keep no state and take no
// lock; the host's answer is not examined.
#ifndef STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_PUBLICFUNC_H_
#define STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_PUBLICFUNC_H_

#include <string>

// The message WriteLogEx shows: "方案序号：" + schemaId + "，" + text, or
// `text` alone when `schemaId` is empty.
std::string ComposeSchemeMessage(const std::string& text, const std::string& schemaId);

// The message WriteSecurityLog shows: "证券代码：" + securityCode + "，" +
// text, or `text` alone when `securityCode` is empty.
std::string ComposeSecurityMessage(const std::string& text, const std::string& securityCode);

// Writes one entry of type `eventType` (hostapi::kEventSuccess, kEventWarning
// or kEventFailure) to the event log of the task `hostHandle`.  A failure
// entry is also written to the log file as an ERROR record, any other as a
// DEBUG record (when the threshold allows DEBUG).  Returns 0.
int WriteLogEx(int hostHandle, char eventType, const std::string& title,
               const std::string& text, const std::string& schemaId);

// Writes one failure entry about the security `securityCode` to the event
// log of the task `hostHandle`, and an ERROR record with the same message.
// Returns 0.
int WriteSecurityLog(int hostHandle, const std::string& title, const std::string& text,
                     const std::string& securityCode);

#endif  // STRATEGYPLUGINS_MARKETMAKER_EVENTLOG_PUBLICFUNC_H_
