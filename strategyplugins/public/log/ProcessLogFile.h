// The one log file of the process and the output hooks that point at it.
//
// OnLoad calls OpenProcessLogFile(platform::NativePath(
// ".\\log\\CVexaMakeMarket")) -- "./log/CVexaMakeMarket" on Linux -- and
// OnUnLoad calls CloseProcessLogFile().  The directory "log" must exist
// under the host's current directory; it is never created.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_PROCESSLOGFILE_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_PROCESSLOGFILE_H_

#include <string>

class LogFile;

// The base name OnLoad gives its log files (written with '\').
extern const char kProcessLogBasename[];

// Creates the process-wide LogFile for `basename` (replacing an earlier
// one) and points the hooks at it: output appends the record and flushes
// the file, flush flushes it.  Returns true when the first file is open.
// An invalid basename changes nothing and returns false; a file that
// cannot be opened yet still gets the hooks (records are dropped until a
// later roll succeeds) and returns false.
// REQUIRES: no record is being written meanwhile.
bool OpenProcessLogFile(const std::string& basename);

// Restores the standard-output hooks and destroys the process-wide
// LogFile.  Safe when none is open.  REQUIRES: no record is being written
// meanwhile.
void CloseProcessLogFile();

// The process-wide LogFile, or nullptr.
LogFile* ProcessLogFile();

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_PROCESSLOGFILE_H_
