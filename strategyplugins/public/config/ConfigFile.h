// Where the installation's configuration file is, and how its setting texts
// are read as numbers.  Every reader of the file (the main log's threshold,
// the legacy logger, the settings, the database client) takes the path from
// here, so the file's name is decided in one place.
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGFILE_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGFILE_H_

#include <string>

// The file's name: "if-config.xml".  Windows finds it under any case (the
// installations write "if-config.XML"); Linux needs exactly this lower-case
// name, so every reader on both targets asks for this one.
extern const char kConfigFileName[];

// Returns the configuration file in `directory` (joined with the target's
// separator).
std::string ConfigFilePathIn(const std::string& directory);

// Returns the configuration file in the process's current directory, the
// one place the installation keeps it.
std::string ConfigFilePath();

// Reads a setting's text as a decimal integer the way atoi does (leading
// blanks, an optional sign, then digits; text without digits gives 0), but
// saturates at the int range instead of overflowing.  A null text gives 0.
int ParseConfigInteger(const char* text);

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_CONFIGFILE_H_
