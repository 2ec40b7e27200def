// The main log's threshold as the installation configures it: element path
// if-config -> log -> loglevel of the configuration file, read at OnLoad.
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_LOGTHRESHOLDCONFIG_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_LOGTHRESHOLDCONFIG_H_

#include <string>

#include "log/Logging.h"

// Maps a configured loglevel to the main log's threshold: 0 gives DEBUG,
// 1 or 2 give INFO, any other value (3 and more, or negative) gives ERROR.
LogLevel LogThresholdForConfigValue(int value);

// Reads loglevel from the configuration file at `path` (its text read as
// atoi does: " 2" is 2, "-1" is -1, text without digits is 0) and sets the
// main log's threshold with SetLogThreshold.  Returns kResultOk; returns
// kResultFailed and leaves the threshold as it was when the file cannot be
// read or parsed or the if-config, log or loglevel element is missing.
int ReadLogThresholdFromFile(const std::string& path);

// ReadLogThresholdFromFile on the configuration file of the current
// directory (ConfigFilePath()).  Called once by OnLoad.
int ReadLogThresholdFromConfig();

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_LOGTHRESHOLDCONFIG_H_
