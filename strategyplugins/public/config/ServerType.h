// The middleware the installation runs against: ZEPH when the workstation
// client library "wtuxws32" sits in the "bin" folder of the current
// directory's parent, TUXEDO otherwise.
#ifndef STRATEGYPLUGINS_PUBLIC_CONFIG_SERVERTYPE_H_
#define STRATEGYPLUGINS_PUBLIC_CONFIG_SERVERTYPE_H_

#include <string>

constexpr int kServerTypeZeph = 1;
constexpr int kServerTypeTuxedo = 2;

// The file probed for `current_directory`: the directory cut at its last
// separator (the parent), then "bin" and the library "wtuxws32" under this
// target's name: "<parent>\bin\wtuxws32.dll" on Windows,
// "<parent>/bin/libwtuxws32.so" on Linux.  A directory without a separator
// is taken as its own parent.
std::string ServerTypeProbePath(const std::string& current_directory);

// kServerTypeZeph when the probe file of the current directory exists,
// kServerTypeTuxedo otherwise.  Logs the mode through the legacy logger
// (debug "[GetServerType]后台模式：ZEPH" or "...TUXEDO").
int GetServerType();

#endif  // STRATEGYPLUGINS_PUBLIC_CONFIG_SERVERTYPE_H_
