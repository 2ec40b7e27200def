// How long the log files of a base name are kept: at most so many days
// and/or so many MiB of them in their folder.  Off by default: every file
// is kept, as the rolling log always did.
#ifndef STRATEGYPLUGINS_PUBLIC_LOG_LOGRETENTION_H_
#define STRATEGYPLUGINS_PUBLIC_LOG_LOGRETENTION_H_

#include <cstdint>
#include <string>

struct LogRetention {
  // Files last written more than this many days ago are removed (0: no
  // limit by age).
  int keep_days = 0;
  // The newest files are kept while they add up to at most this many MiB,
  // the open file counted first; the older ones are removed (0: no limit
  // by size).
  int keep_mib = 0;

  bool enabled() const { return keep_days > 0 || keep_mib > 0; }
};

// Removes the log files of `basename` (the files of its folder named
// "<its last component>.<...>.log") that `retention` does not keep, never
// `open_file` (the full name of the file being written).  `now_seconds`
// is the current time.  Returns how many files were removed.
int PruneLogFiles(const std::string& basename, const std::string& open_file,
                  const LogRetention& retention, int64_t now_seconds);

#endif  // STRATEGYPLUGINS_PUBLIC_LOG_LOGRETENTION_H_
