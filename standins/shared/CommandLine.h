// The conventions every program of the project keeps on its command line:
// -h / --help prints the usage (every option with its default) on standard
// output and exits 0; --version prints the program's name and version; an
// unknown option is "unknown option --x"; a usage error exits 2, a failure
// at run time 1, success 0; errors go to standard error.
#ifndef STANDINS_SHARED_COMMANDLINE_H_
#define STANDINS_SHARED_COMMANDLINE_H_

#include <initializer_list>
#include <string>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The project's version, e.g. "1.0.0".
const char* Version();

// "PROGRAM VERSION\n".
std::string VersionText(const char* program);

// "unknown option OPTION".
std::string UnknownOption(const std::string& option);

// True when `argument` is one of `names` (e.g. the options that take a value).
bool IsOneOf(const std::string& argument, std::initializer_list<const char*> names);

bool IsHelpOption(const std::string& argument);     // -h or --help
bool IsVersionOption(const std::string& argument);  // --version

}  // namespace cli

#endif  // STANDINS_SHARED_COMMANDLINE_H_
