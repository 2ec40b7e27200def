// The check of a host configuration before a run: every scheme's start
// text, BasicParam and strategy parameter texts, read as the plug-in will
// read them, held to what the plug-in can work with.  Nothing is written.
//
//   std::vector<host::check::Finding> findings = host::check::CheckConfigFile("host.ini");
//   for (const auto& finding : findings) std::puts(finding.ToString().c_str());
#ifndef STANDINS_HOST_CHECK_CONFIGCHECK_H_
#define STANDINS_HOST_CHECK_CONFIGCHECK_H_

#include <string>
#include <vector>

#include "config/HostConfig.h"

namespace host {
namespace check {

// One fault: where it was written and what is wrong (UTF-8).
struct Finding {
  std::string file;
  int line = 0;  // 0 when it concerns the whole file
  std::string message;

  // "file:line: message" (or "file: message").
  std::string ToString() const;
};

// The faults of the schemes of `config` (a configuration already read by
// LoadHostConfig or ParseHostConfig), scheme by scheme in file order.
std::vector<Finding> CheckHostConfig(const HostConfig& config);

// Reads the configuration file `path` and checks it; a file that cannot be
// read is one finding (the error that refuses it).
std::vector<Finding> CheckConfigFile(const std::string& path);

}  // namespace check
}  // namespace host

#endif  // STANDINS_HOST_CHECK_CONFIGCHECK_H_
