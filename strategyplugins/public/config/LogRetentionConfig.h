// The retention of the log files as the installation configures it:
// if-config -> log -> keepdays (days) and keepmib (MiB) of the
// configuration file, read at OnLoad.  Neither element: every log file is
// kept.
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_LOGRETENTIONCONFIG_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_LOGRETENTIONCONFIG_H_

#include <string>

#include "log/LogRetention.h"

// Reads keepdays and keepmib from the configuration file at `path` (read
// as atoi does; a missing element, 0 or a negative value sets no limit).
// Returns kResultFailed, leaving `retention` off, when the file cannot be
// read or parsed.
int ReadLogRetentionFromFile(const std::string& path, LogRetention* retention);

// ReadLogRetentionFromFile on the configuration file of the current
// directory (ConfigFilePath()).
int ReadLogRetentionFromConfig(LogRetention* retention);

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_LOGRETENTIONCONFIG_H_
